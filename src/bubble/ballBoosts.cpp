// Boost bubbles and the board's blasts: loading a boost into a launcher bubble, the colour ball,
// the horizontal and vertical thunder, and the fire bubble.
#include "bubble/ball.h"

#include "creatures/ThunderParticleMove.h"
#include "level/ColorBallScript.h"
#include "level/Grid.h"
#include "level/creatorBall.h"
#include "level/layers.h"
#include "play/mainscript.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/render.h"

#include <algorithm>

namespace {
// How far the colour ball and the vertical thunder reach up the board from the row they hit.
constexpr int kBlastRows = 12;
// A bubble lies in the thunder's row when its centre is this close to the thunder's height.
constexpr float kRowBand = 0.2f;
constexpr float kColourPause = 0.001f;
constexpr float kThunderHPause = 0.01f;
constexpr float kThunderVPause = 0.15f;
constexpr double kThunderVDelay = 0.02;
constexpr double kPickupGap = 0.2;
constexpr int kPickups = 3;
constexpr float kEffectDepth = -10;
constexpr float kBoostScale = 0.1f;

struct BoostEffect {
    const char* resource;
    const char* child;
};
// By boost face: [0] colour ball, [1] bomb, [2] horizontal thunder, [3] vertical thunder.
constexpr BoostEffect kEffects[] = {{"Particles/Rainbow", "Rainbow(Clone)"},
                                    {"Particles/Fireball", "Fireball(Clone)"},
                                    {"Particles/ThunderH", "ThunderH(Clone)"},
                                    {"Particles/ThunderV", "ThunderV(Clone)"}};

// Goal bubbles and empty or creature cells are never taken by the fire and thunder blasts.
bool isProtected(const ball& b) {
    const std::string& tag = b.object().tag();
    return tag == "centerball" || tag == "largepanda" || tag == "largekey" || tag.find("animal") != std::string::npos ||
           tag.find("empty") != std::string::npos;
}

int faceIndex(const ball& b) {
    auto* sprite = b.object().get<platform::SpriteRenderer>();
    if (!sprite) return -1;
    for (std::size_t i = 0; i < b.boosts.size() && i < std::size(kEffects); ++i)
        if (sprite->sprite == b.boosts[i]) return int(i);
    return -1;
}

void addOnce(std::vector<platform::Ref<ball>>& list, ball& b) {
    if (!platform::contains(list, &b)) list.push_back(platform::ref(b));
}

void raiseCombo() {
    if (mainscript* m = mainscript::Instance) m->setComboCount(m->ComboCount() + 1);
}

// The pickups outlive the bubble that let them out, so the play controller carries them.
platform::Routine releasePickups(platform::Vec3 at, platform::Template pickup, double gap) {
    for (int i = 0; i < kPickups; ++i) {
        if (!platform::Engine::exists()) co_return;
        if (platform::Object* p = platform::Engine::current().instantiate(pickup, at)) p->sendMessage("PlayAnim");
        co_await platform::wait(gap);
    }
}
} // namespace

void ball::SetBoost(BoostType boost) {
    const int t = static_cast<int>(boost);
    if (t < 1 || t > int(std::size(kEffects)) || std::size_t(t) > boosts.size()) return;
    object().setTag("Ball");
    // A second boost on the same bubble replaces the first.
    const int loaded = faceIndex(*this);
    if (loaded == 1) {
        fireBall = false;
        boomBall = false;
        if (!fireballArray.empty()) fireballArray.pop_back();
    }
    if (loaded >= 0)
        if (platform::Object* old = object().find(kEffects[loaded].child)) engine().remove(*old);
    auto* sprite = object().get<platform::SpriteRenderer>();
    if (sprite) sprite->sprite = boosts[std::size_t(t - 1)];
    colorBall = boost == BoostType::ColorBallBoost;
    // The shot shrinks to the boost's scale: its colliders, its snap without a predicted cell and
    // its jolt work from that size. Its face and its mark keep the size the player saw.
    const float shown = object().localScale().x * (sprite ? sprite->pictureScale : 1);
    const float pictureScale = shown / kBoostScale;
    object().setLocalScale(kBoostScale);
    if (sprite) sprite->pictureScale = pictureScale;
    const BoostEffect& effect = kEffects[t - 1];
    if (platform::Object* fx = engine().instantiate(effect.resource, object().position(), &object())) {
        fx->setName(effect.child);
        fx->setLocalPosition({0, 0, kEffectDepth});
        fx->setLocalScale(1);
        if (auto* mark = fx->get<platform::SpriteRenderer>()) mark->pictureScale = pictureScale;
    }
    if (boost == BoostType::BombBallBoost) {
        boomBall = true;
        if (sprite) sprite->order = 10;
        if (auto* circle = object().get<platform::CircleCollider>()) circle->setEnabled(false);
        fireBall = true;
        fireballArray.push_back(platform::ref(object()));
    }
}

void ball::DestroyAround(ball& touched) {
    creatorBall* builder = creatorBall::Instance;
    std::vector<platform::Ref<ball>> list;
    const std::string& colour = touched.object().tag();
    const int r = touched.row;
    const int low = std::max(r - kBlastRows, 0);
    if (builder)
        for (int i = std::min(r, int(builder->ballRows.size()) - 1); i >= low; --i)
            for (ball* b : platform::live(builder->ballRows[std::size_t(i)].ballCol))
                if (b->object().hasTag(colour) && !b->ballSpecial()) addOnce(list, *b);
    if (!ballSpecial()) addOnce(list, *this);
    raiseCombo();
    destroy(std::move(list), kColourPause, true);
    if (creatorBall::Instance) creatorBall::Instance->CheckDestroyBall();
    if (mainscript* m = mainscript::Instance) m->boostType = BoostType::None;
}

std::vector<platform::Ref<ball>> ball::GetGridThunderBall() {
    std::vector<platform::Ref<ball>> list;
    const float y = object().position().y;
    if (creatorBall* builder = creatorBall::Instance) {
        for (ball* b : platform::live(builder->CreatedBalls).snapshot()) {
            if (platform::contains(list, b) || isProtected(*b)) continue;
            const float by = b->object().position().y;
            if (by <= y - kRowBand || by >= y + kRowBand) continue;
            if (b->object().hasTag("fire")) {
                for (ball* n : platform::live(b->nearBalls))
                    if (!isProtected(*n)) addOnce(list, *n);
            } else if (b->object().hasTag("plus3")) {
                DestroyPlus3(*b);
                addOnce(list, *b);
            } else {
                addOnce(list, *b);
            }
        }
    }
    addOnce(list, *this);
    return list;
}

void ball::DestroyGridThunderBall() {
    std::vector<platform::Ref<ball>> list = GetGridThunderBall();
    raiseCombo();
    destroy(std::move(list), kThunderHPause, true);
}

void ball::ThunderVBall() {
    Grid* cell = grid.get();
    if (!cell) return;
    start(thunderVCor(cell->y, cell->x));
}

platform::Routine ball::thunderVCor(int column, int fromRow) {
    std::vector<platform::Ref<ball>> list;
    if (creatorBall* builder = creatorBall::Instance) {
        const int top = std::min(fromRow, creatorBall::rows);
        for (int i = top; i >= std::max(fromRow - kBlastRows, 0); --i) {
            Grid* g = builder->matrixGrid[std::size_t(i)][std::size_t(column)].get();
            ball* b = g ? g->busy.get() : nullptr;
            // The shot's own cell belongs to its column: it pops and scores with the others, and
            // its single destruction below scores once more.
            if (!b) continue;
            b->isThunderV = true;
            if (!b->ballSpecial()) list.push_back(platform::ref(b));
        }
    }
    activeThunderV = true;
    co_await platform::wait(kThunderVDelay);
    destroy(std::move(list), kThunderVPause, false);
    DestroySingle(*this, 0);
    if (creatorBall::Instance) creatorBall::Instance->CheckDestroyBall();
    if (mainscript* m = mainscript::Instance) m->boostType = BoostType::None;
}

void ball::DestroyGridFireBall() {
    std::vector<platform::Ref<ball>> list;
    for (ball* n : platform::live(nearBalls).snapshot()) {
        if (platform::contains(list, n) || isProtected(*n)) continue;
        if (faceIndex(*n) == 2) {
            ThunderParticleMove::startIn(engine(), n->object().position().y);
            for (const platform::Ref<ball>& e : n->GetGridThunderBall())
                if (ball* b = e.get()) addOnce(list, *b);
        } else if (n->object().hasTag("plus3")) {
            DestroyPlus3(*n);
            addOnce(list, *n);
        } else {
            addOnce(list, *n);
        }
    }
    raiseCombo();
    destroy(std::move(list), kColourPause, true);
    if (creatorBall::Instance) creatorBall::Instance->CheckDestroyBall();
}

void ball::DestroyPlus3(ball& plus) {
    if (platform::Object* wheel = plus.object().find("RotateWheel")) engine().remove(*wheel);
    mainscript* m = mainscript::Instance;
    creatorBall* builder = creatorBall::Instance;
    if (!m || !builder) return;
    m->start(releasePickups(plus.object().position(), builder->plusBall, kPickupGap));
}

bool ball::onMessage(std::string_view message) {
    if (message == "DestroyGridFireBall") {
        DestroyGridFireBall();
        return true;
    }
    return false;
}
