/*
 * Turns a colour code into what a bubble shows and how the game treats it: face, captive, child
 * art, wheels, tag and flags on its ball. SetColor does the whole job, while SetColorRemain
 * changes just the colour, face and tag. The random changes refresh the board's colours first,
 * draw one and then stop the frame animation through CanAnimation. Once a bubble has no parent,
 * update waits for it to fall out of sight and removes it.
 */
#include "level/ColorBallScript.h"

#include "platform/runValue.h"
#include "bubble/ball.h"
#include "creatures/PandaAnimation.h"
#include "level/BallMeshRegister.h"
#include "level/TransformRotator.h"
#include "level/creatorBall.h"
#include "play/mainscript.h"
#include "platform/engine.h"

namespace {
// Child indexes of the bubble template.
constexpr std::size_t kCaptiveChild = 1;
constexpr std::size_t kLargePandaChild = 2;
constexpr std::size_t kCentreChild = 3;
constexpr float kFallOutHeight = -16;

platform::SpriteRenderer* spriteOf(platform::Object* o) { return o ? o->get<platform::SpriteRenderer>() : nullptr; }
} // namespace

// Codes 1 to 5 get the "_plain" ending while symbols are off; code 6 keeps the same name either
// way.
std::string ColorBallScript::faceName(BallColor main) const {
    const int c = static_cast<int>(main);
    const bool plainColour = c >= 1 && c <= 5;
    return "ball_" + std::string(ballColorName(main)) + (plainColour && !showSymbols ? "_plain" : "");
}

void ColorBallScript::SetColor(BallColor code) {
    platform::Object& o = object();
    // The captive is read from the full code here; ConvertColor further down gives the main colour
    // that the face and tag use.
    const int k = PandaKeyBall(code);
    platform::Object* captive = o.find("smallpanda");
    if (!captive) captive = o.child(kCaptiveChild);
    if (auto* s = spriteOf(captive)) {
        s->sprite = k == CaptiveKind::Panda ? smallPanda
                    : (k == CaptiveKind::Key || k == CaptiveKind::Spider) ? smallKey
                                                                          : std::string();
        // With no captive the sprite is empty, and the renderer is switched off with it.
        s->enabled = !s->sprite.empty();
    }
    ball* b = o.get<ball>();
    if (k > 0) {
        if (k == CaptiveKind::Key && captive) captive->sendMessage("PlayAnim");
        if (k == CaptiveKind::Panda && creatorBall::Instance)
            if (PandaAnimation* panda = o.getInChildren<PandaAnimation>(true))
                creatorBall::Instance->Pandas.push_back(platform::ref(panda));
        // Set for every captive kind at first; the spider and chain branches below take it back,
        // so they must run after this.
        SmallPandaKey = true;
    }
    // The spider lives on its own child, which animates it and lets it drop when its bubble goes.
    platform::Object* spider = o.find("spider");
    if (spider) spider->setActive(k == CaptiveKind::Spider);
    if (k == CaptiveKind::Spider) {
        // Replaces the key picture chosen above. It is drawn here only when the bubble has no
        // spider child, otherwise the spider would show twice.
        if (auto* s = spriteOf(captive)) {
            s->sprite = smallspider;
            s->enabled = spider == nullptr;
        }
        if (b) b->isSpiderBall = true;
        SmallPandaKey = false;
    } else if (k == CaptiveKind::Chain) {
        if (platform::Object* chain = o.find("chain")) chain->setActive(true);
        if (b) b->isChainBall = true;
        SmallPandaKey = false;
    }
    platform::SpriteRenderer* f = face();
    if (code == BallColor::largepanda || code == BallColor::largekey || code == BallColor::centerball) {
        if (f) f->order = 2;
    }
    if (code == BallColor::largepanda) {
        o.setLocalScale({1.15f, 1.15f, 1});
        o.translate({-0.015f, 0.0155f, 0});
    }
    mainColor = ConvertColor(code);
    if (f) {
        f->sprite = faceName(mainColor);
        f->enabled = true;
    }
    // These two are drawn by a child object, so the face set just above is emptied again; doing
    // this before faceName() was assigned would leave both visible.
    if (mainColor == BallColor::largepanda) {
        if (f) f->sprite.clear();
        if (platform::Object* art = o.child(kLargePandaChild)) art->setActive(true);
    } else if (mainColor == BallColor::centerball) {
        if (f) f->sprite.clear();
        if (platform::Object* art = o.child(kCentreChild)) art->setActive(true);
        if (b) b->isTarget = true;
    }
    // ChangeColorRemainInGame compares this tag with the board's colour names, so it has to follow
    // mainColor.
    o.setTag(std::string(ballColorName(mainColor)));
    switch (mainColor) {
    case BallColor::plus3: addWheel(plus3Wheel, 0, 1, 4); break;
    case BallColor::fire: addWheel(fireWheel, 0, 1, -4); break;
    case BallColor::thunder:
        // Two layers: a slightly smaller wheel turning in front, and a full-size one behind it
        // that stands still, since speed 0 adds no rotator.
        addWheel(thunderWheel1, 0, 0.9f, -4);
        addWheel(thunderWheel2, -1, 1, 0);
        break;
    default: break;
    }
}

void ColorBallScript::addWheel(const std::string& sprite, int order, float scale, float speed) {
    platform::Object& wheel = engine().create("RotateWheel", &object());
    wheel.setPosition(object().position());
    // The wheel keeps its own size whatever the bubble's scale: scale 1 means the sprite's own size
    // relative to the bubble's face.
    wheel.setLocalScale({scale, scale, 1});
    auto& s = wheel.add<platform::SpriteRenderer>();
    s.sprite = sprite;
    s.sortingLayer = "MiddleGround";
    s.order = order;
    if (speed != 0) wheel.add<TransformRotator>().speed = speed;
}

// An index outside the sprite list still changes mainColor but leaves the face as it was. The tag
// is not touched in either case.
void ColorBallScript::SetColorIndex(int index) {
    mainColor = static_cast<BallColor>(index);
    if (platform::SpriteRenderer* f = face(); f && index >= 0 && index < static_cast<int>(sprites.size()))
        f->sprite = sprites[std::size_t(index)];
}

void ColorBallScript::SetColorRemain(BallColor code) {
    mainColor = ConvertColor(code);
    if (platform::SpriteRenderer* f = face()) f->sprite = faceName(mainColor);
    object().setTag(std::string(ballColorName(mainColor)));
}

// mainColor keeps the old colour; only the face and the tag change. IsSpiderActive goes by the
// face, so giving the bubble another sprite ends that state.
void ColorBallScript::SetSilver() {
    if (platform::SpriteRenderer* f = face()) f->sprite = silverBall;
    object().setTag("spider");
}

bool ColorBallScript::IsSpiderActive() const {
    platform::SpriteRenderer* f = face();
    return f && f->sprite == silverBall;
}

// The silver goes to the neighbours that are not special, not to this bubble.
void ColorBallScript::EndSpiderAnimation() {
    ball* b = object().get<ball>();
    if (!b) return;
    for (ball* n : platform::live(b->nearBalls).snapshot())
        if (!n->ballSpecial())
            if (auto* look = n->appearance()) look->SetSilver();
}

void ColorBallScript::ChangeRandomColor() {
    mainscript* m = mainscript::Instance;
    if (!m) return;
    // Refreshed before the draw so that the choice comes from the colours now in play. If nothing
    // can be drawn, the bubble stays as it is.
    m->GetColorsInGame();
    const std::optional<BallColor> drawn = drawColour(mainscript::colorsDict, engine().random());
    if (!drawn) return;
    SetColor(*drawn);
    CanAnimation = false;
}

void ColorBallScript::ChangeColorRemainInGame(platform::Object& bubble) {
    mainscript* m = mainscript::Instance;
    if (!m) return;
    m->GetColorsInGame();
    // A bubble whose colour is still in play keeps it; the draw below is reached only when no
    // entry matches its tag.
    for (auto& [key, colour] : mainscript::colorsDict)
        if (bubble.tag() == ballColorName(colour)) return;
    const std::optional<BallColor> drawn = drawColour(mainscript::colorsDict, engine().random());
    if (!drawn) return;
    SetColorRemain(*drawn);
    CanAnimation = false;
}

// CanAnimation is tested before every frame, so clearing it stops the run at the next 0.05 s step,
// or after the pause if it is cleared then. The last frame stays on the face during the pause, and
// an empty frame list ends the routine at once.
platform::Routine ColorBallScript::StartAnimation() {
    while (CanAnimation && !LargePandaAnimation.empty()) {
        for (const std::string& frame : LargePandaAnimation) {
            if (!CanAnimation) co_return;
            if (platform::SpriteRenderer* f = face()) f->sprite = frame;
            co_await platform::wait(0.05);
        }
        const float pause = engine().looks().range(1.0f, 3.0f);
        co_await platform::wait(pause);
    }
}

void ColorBallScript::update() {
    // Only a bubble that fell off the board (taken off its parent) can drop out of sight.
    if (object().parent()) {
        pauseUpdatesWhileParented();
        return;
    }
    // At -15.9 the bubble stays; at -16 or lower it goes.
    if (object().position().y > kFallOutHeight) return;
    // Goes through the registry where possible, so that its entry in CreatedBalls is erased along
    // with the object.
    if (ball* b = object().get<ball>(); b && BallMeshRegister::instance) BallMeshRegister::instance->DestroyBall(*b);
    else engine().remove(object());
}

// Class-wide values that live for a run (platform/runValue.h): a new engine sets them back to these.
thread_local bool ColorBallScript::showSymbols =
    platform::runValue<bool>(true, []() -> auto& { return showSymbols; });
