/*
 * Keeps a bubble's place on the board: it resets the bubble, links it to the bubbles it touches,
 * hangs it from the top line and takes it off when it pops or falls. A search fills the neighbour
 * list, and the connected walk repeats that search from bubble to bubble, with mainscript's
 * connected list as its record of who was met. A bubble found alone tries the top line first and
 * falls if nothing holds it. Popping and falling both clean the neighbours' lists, so later
 * searches and counts start from bubbles still in place.
 */
#include "bubble/ball.h"

#include "platform/runValue.h"
#include "level/BallMeshRegister.h"
#include "level/ColorBallScript.h"
#include "level/Grid.h"
#include "level/LevelData.h"
#include "level/creatorBall.h"
#include "level/layers.h"
#include "creatures/PandaAnimation.h"
#include "creatures/spideranimation.h"
#include "launcher/bouncer.h"
#include "play/mainscript.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/render.h"

#include <algorithm>

namespace {
// How far below the top reference line a bubble may sit and still hang from it.
constexpr float kAnchorReach = 0.6f;
} // namespace

ColorBallScript* ball::appearance() const { return object().get<ColorBallScript>(); }

// Sets the bubble up for use. The borders and the game flags are copied from mainscript as they
// stand at this moment; without a mainscript the old values stay.
void ball::Initialize() {
    meshPos = {-1000, -1000, -10};
    dropTarget = object().position();
    Meshes = platform::ref(engine().find("-Ball"));
    if (mainscript* m = mainscript::Instance) {
        bottomBorder = m->bottomBorder;
        topBorder = m->topBorder;
        leftBorder = m->leftBorder;
        rightBorder = m->rightBorder;
        gameOverBorder = m->gameOverBorder;
        gameOver = m->gameOver;
        isPaused = m->isPaused;
        dropedDown = m->dropingDown;
    }
    if (auto* sprite = object().get<platform::SpriteRenderer>()) sprite->enabled = true;
    // This routine and keyCheck below wait before reading anything, so the resets in this method
    // are done by the time they look.
    start(anchorCheck());
    if (auto* mover = object().get<bouncer>()) mover->Initialize();
    launched = false;
    falling = false;
    if (auto* box = object().get<platform::BoxCollider>()) box->setEnabled(true);
    nearBalls.clear();
    object().setLayer(layers::Ball);
    isChainBall = false;
    animStarted = false;
    fireBall = false;
    isSpiderBall = false;
    grid.reset();
    start(keyCheck());
}

// Decides what holds the board up. Outside Rounded mode each bubble measures itself against the
// top line; in Rounded mode only the centre ball goes on, and it makes an anchor of every bubble
// its search finds.
platform::Routine ball::anchorCheck() {
    co_await platform::wait(0.2);
    if (LevelData::mode != ModeGame::Rounded) {
        hangFromLineIfNear();
        co_return;
    }
    ColorBallScript* look = appearance();
    if (!look || look->mainColor != BallColor::centerball || !BallMeshRegister::instance) co_return;
    for (ball* b : bubblesAround(BallMeshRegister::instance->radiusSearch)) {
        b->isTopBorder = true;
        if (mainscript::Instance) mainscript::Instance->topBorderBalls.push_back(platform::ref(b));
    }
}

platform::Routine ball::keyCheck() {
    co_await platform::wait(1.0);
    ColorBallScript* look = appearance();
    platform::Object* captive = object().child(1);
    auto* sprite = captive ? captive->get<platform::SpriteRenderer>() : nullptr;
    // The captive is the child at index 1. An empty sprite is ruled out first, or an unset sprite
    // would equal an unset smallKey and pass for a key.
    isBallSmallKey = look && sprite && !sprite->sprite.empty() && sprite->sprite == look->smallKey;
}

// Passing false only clears the flag and restores nothing else. Passing true takes the bubble
// apart and raises the flag last; a chained bubble returns early, so Destroyed() can still be
// false after a call with true.
void ball::setDestroyed(bool value) {
    if (!value) {
        m_destroyed = false;
        return;
    }
    // A chained bubble is released, not popped.
    if (isChainBall) return;
    if (auto* sprite = object().get<platform::SpriteRenderer>()) sprite->enabled = false;
    if (auto* box = object().get<platform::BoxCollider>()) box->setEnabled(false);
    releaseCaptive();
    if (creatorBall* builder = creatorBall::Instance) {
        std::erase(builder->CreatedBalls, platform::ref(this));
        // Looks through every lattice instead of trusting the bubble's own grid, so that each cell
        // still naming this bubble is freed.
        for (auto& lattice : builder->matrixGrid)
            for (const platform::Ref<Grid>& cell : lattice)
                if (Grid* g = cell.get(); g && g->busy.id() == handleId()) g->busy.reset();
    }
    breakJoints();
    leaveNeighbourLists();
    m_destroyed = true;
}

void ball::leaveNeighbourLists() {
    // Of every colour, not only its own: a list keeps at most 8 entries, and the entries of popped
    // bubbles would fill it until a new neighbour could no longer be linked and a group of three
    // touching bubbles stopped popping.
    for (ball* n : platform::live(nearBalls)) {
        // The list also holds the bubble itself, and erasing that entry would change the vector
        // being walked.
        if (n == this) continue;
        std::erase(n->nearBalls, platform::ref(this));
        n->countNEarBalls = static_cast<int>(n->nearBalls.size());
    }
}

// The bubble's own entry stays even while it is popped or falling, because the size is read as
// itself plus others: with one neighbour that falls, the list shrinks from 2 to 1 and
// BallDropWhenNoBallAround becomes true.
void ball::forgetGoneNeighbours() {
    std::erase_if(nearBalls, [this](const platform::Ref<ball>& n) {
        return !n || (n.get() != this && (n->Destroyed() || n->falling));
    });
    countNEarBalls = static_cast<int>(nearBalls.size());
}

// The flag is cleared before the captive is sent off, so a bubble that reaches this from both
// popping and falling releases it once.
void ball::releaseCaptive() {
    ColorBallScript* look = appearance();
    if (!look || !look->SmallPandaKey) return;
    look->SmallPandaKey = false;
    // The small panda or key leaves its bubble and flies to the goal on its own.
    if (PandaAnimation* panda = object().getInChildren<PandaAnimation>(true)) {
        // Detached before the flight, so that what happens to the bubble no longer carries the
        // captive along.
        panda->object().setParent(nullptr);
        if (auto* s = panda->object().get<platform::SpriteRenderer>(); s && s->sprite == look->smallKey)
            s->sprite = look->smallKeyAnimation;
        panda->Fly();
    }
}

// Tells whether the bubble counts as a goal item. connectNearBalls relies on it too: a special
// bubble left alone does not fall.
bool ball::ballSpecial() const {
    // The top row's goal: its bubbles, and a shot that landed alone there; never a stone, an
    // obstacle rather than a goal, nor a shot that came to rest beside others.
    if (isTopBorder && LevelData::mode == ModeGame::Vertical && !m_restedBeside && !object().hasTag("stone"))
        return true;
    if (isBallSmallKey || isBallCharacterInBall) return true;
    const std::string& tag = object().tag();
    if (tag == "largekey" || tag == "largepanda" || tag == "centerball") return true;
    // Those two flags come a second or so after the bubble is made; a panda or key popped or
    // dropped before then is a goal item all the same, or the level could never be won.
    const ColorBallScript* look = appearance();
    return look && look->SmallPandaKey;
}

// Works on any object, with or without a ball component. The first three tags match as part of a
// longer tag, unlike the whole-tag tests in ballSpecial, and the top row plays no part here.
bool ball::IsSpecialBall(const platform::Object& bubble) {
    const std::string& tag = bubble.tag();
    if (tag.find("centerball") != std::string::npos || tag.find("empty") != std::string::npos ||
        tag.find("animal") != std::string::npos)
        return true;
    if (tag == "largepanda" || tag == "largekey") return true;
    auto* look = bubble.get<ColorBallScript>();
    return look && look->SmallPandaKey;
}

void ball::ResetParent() {
    if (platform::Camera* camera = engine().mainCamera()) object().setParent(&camera->object());
}

void ball::DestroyRotate() {
    for (platform::Object* c : object().children())
        if (c->name() == "RotateWheel") {
            engine().remove(*c);
            // Leaves at once, since the removal may change the list of children being walked.
            return;
        }
}

// With the line at y 5.0, a bubble at 4.5 is 0.5 below it and hangs, while one at 4.3 is 0.7 below
// and does not. A bubble above the line gives a negative gap and hangs as well. The early return
// on isTopBorder keeps an anchor from being listed twice.
void ball::hangFromLineIfNear() {
    // A Rounded cluster clings to its centre; nothing there hangs from the line.
    if (isTopBorder || LevelData::mode == ModeGame::Rounded) return;
    platform::Object* line = creatorBall::Instance ? creatorBall::Instance->line() : engine().findWithTag("line");
    if (!line || line->position().y - object().position().y > kAnchorReach) return;
    if (mainscript::Instance) mainscript::Instance->topBorderBalls.push_back(platform::ref(this));
    isTopBorder = true;
}

platform::Object* ball::searchChild() {
    platform::Object* s = m_search.get();
    // The kept child is used only while it is still this bubble's child under that name;
    // leaveBoard removes it, for one. A failed search keeps null, so the next call looks again.
    if (!s || s->parent() != &object() || s->name() != "Ball_Search") {
        s = object().find("Ball_Search");
        m_search = platform::ref(s);
    }
    return s;
}

// rfind from position 0 can match only at the very start. Case counts, so "Ball_Search" is not a
// bubble.
bool ball::isBubbleName(const platform::Object& o) { return o.name().rfind("ball", 0) == 0; }

std::vector<ball*> ball::bubblesAround(float radius) const {
    std::vector<ball*> out;
    for (platform::Collider* c :
         engine().physics().overlapCircle(object().position().xy(), radius, layers::maskOf(layers::Ball))) {
        // A bubble with several colliders in the circle is listed once. The bubble itself is among
        // the results when its own collider is on the board layer.
        if (ball* b = c->object().get<ball>(); b && std::find(out.begin(), out.end(), b) == out.end())
            out.push_back(b);
    }
    return out;
}

// Rebuilds the neighbour list from a fresh search. It can end in StartFall, so a caller must
// expect the bubble to have left the board on return.
void ball::connectNearBalls() {
    if (object().hasTag("largepanda"))
        if (platform::Object* search = searchChild()) search->setLocalScale({0.45f, 0.45f, 0.45f});
    const float radius = BallMeshRegister::instance ? BallMeshRegister::instance->radiusSearch : 0.5f;
    nearBalls.clear();
    for (ball* b : bubblesAround(radius)) {
        if (nearBalls.size() >= 8) break;
        nearBalls.push_back(platform::ref(b));
        if (isChainBall && b != this && b->isChainBall && b->object().tag() == object().tag()) numberOfJoits = 1;
    }
    countNEarBalls = static_cast<int>(nearBalls.size());
    // The bubble's own entry counts, so 2 means one neighbour and 1 means it is alone.
    if (nearBalls.size() > 1) return;
    // Alone: a top-row bubble still hangs from the line; anything else falls.
    hangFromLineIfNear();
    // A new shot, an anchor, a goal item and a popped bubble are spared.
    if (!newBall && !isTopBorder && !ballSpecial() && !Destroyed()) {
        if (creatorBall::Instance) creatorBall::Instance->topBorderBall = true;
        StartFall();
    }
}

// Depth-first walk over touching bubbles. Each is listed before its own walk starts, which ends
// loops. If A touches B and B touches C, a walk from A lists B, and B's walk then lists C and also
// A, unless A was listed beforehand.
void ball::GetConnectedBalls() {
    connectNearBalls();
    mainscript* m = mainscript::Instance;
    if (!m) return;
    // The walk can come back to this bubble and refill nearBalls while the loop is still running,
    // hence the snapshot.
    for (ball* n : platform::live(nearBalls).snapshot()) {
        if (n == this || m->isConnected(*n)) continue;
        m->addConnected(*n);
        n->GetConnectedBalls();
    }
}

// The same walk as GetConnectedBalls, but straight from the physics search: nearBalls stays
// untouched and no bubble is made to fall. The starting bubble does not mark itself; a neighbour's
// walk may.
void ball::connectNearTopBalls() {
    mainscript* m = mainscript::Instance;
    if (!m || !BallMeshRegister::instance) return;
    for (ball* o : bubblesAround(BallMeshRegister::instance->radiusSearch)) {
        if (o == this || m->isConnected(*o)) continue;
        m->addConnected(*o);
        o->connectNearTopBalls();
        o->connectTopBalls = true;
    }
}

void ball::leaveBoard() {
    // The cell is freed only if it still holds this bubble, as another may have taken it since.
    if (Grid* g = grid.get(); g && g->busy.is(this)) g->busy.reset();
    if (platform::Object* search = searchChild()) engine().remove(*search);
    leaveNeighbourLists();
}

// Turns a board bubble into a loose physics body. It leaves the board first, while its neighbour
// list still tells whose lists to clean. The component is then disabled and the rigid body carries
// the motion.
void ball::StartFall() {
    leaveBoard();
    setEnabled(false);
    if (LevelData::mode == ModeGame::Vertical && isTarget) {
        if (creatorBall::Instance) creatorBall::Instance->InstantiateTargetStar(object().position());
    } else if (LevelData::mode == ModeGame::Animals || LevelData::mode == ModeGame::Key) {
        if (!isTarget) releaseCaptive();
    }
    if (isSpiderBall) spideranimation::destroyOf(object());
    setTarget = false;
    object().setParent(nullptr);
    // Board searches ask for layers::Ball, so from here on they pass this bubble by; the new tag
    // likewise ends matches on its old one.
    object().setLayer(layers::Falling);
    object().setTag("Ball");
    if (auto* circle = object().get<platform::CircleCollider>()) circle->setEnabled(true);
    platform::Rigidbody& body = object().getOrAdd<platform::Rigidbody>();
    body.setSimulated(true);
    const int k = engine().random().range(-2, 2);
    body.setVelocity(body.velocity() + platform::Vec2{float(k), 0});
    // Must come before the flag is set: a repeated call on a falling bubble is not counted again.
    if (!falling) ++fellTotal;
    falling = true;
}

// Takes the bubble out of the register's list, if the register still exists, so that no dead entry
// stays behind.
void ball::onDestroy() {
    if (BallMeshRegister::instance) std::erase(BallMeshRegister::instance->CreatedBalls, platform::ref(this));
}

// Class-wide values that live for a run (platform/runValue.h): a new engine sets them back to these.
thread_local int ball::poppedTotal = platform::runValue<int>(0, []() -> auto& { return poppedTotal; });
thread_local int ball::fellTotal = platform::runValue<int>(0, []() -> auto& { return fellTotal; });
thread_local std::uint64_t ball::sweepPasses =
    platform::runValue<std::uint64_t>(0, []() -> auto& { return sweepPasses; });
thread_local platform::Ref<ball> ball::s_shot =
    platform::runValue<platform::Ref<ball>>({}, []() -> auto& { return s_shot; });
