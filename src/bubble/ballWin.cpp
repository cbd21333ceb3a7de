// The end of a level from a bubble's side: moves left over thrown up as bubbles, and goal items
// flying off the board to the goal icon.
#include "bubble/ball.h"

#include "creatures/goalFlight.h"

#include "level/BallMeshRegister.h"
#include "level/ColorBallScript.h"
#include "level/LevelData.h"
#include "level/layers.h"
#include "play/mainscript.h"
#include "platform/curve.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/render.h"

namespace {
constexpr double kThrowDelay = 0.3;
// Impulse ranges of a thrown bubble, exclusive upper ends: up 5..19, sideways -5..9.
constexpr int kUpMin = 5, kUpEnd = 20;
constexpr int kSideMin = -5, kSideEnd = 10;

// The goal icon's place; goal items land there.
constexpr float kFlightTime = 0.5f;
constexpr float kDipTime = 0.2f;
constexpr float kDip = 1;
constexpr float kRemoveAfter = 0.6f;
constexpr float kSpinPerSecond = -600;

void drawOnTop(platform::Object& o) {
    std::vector<platform::SpriteRenderer*> sprites;
    o.getAllInChildren<platform::SpriteRenderer>(sprites, true);
    for (platform::SpriteRenderer* s : sprites) s->sortingLayer = "UI layer";
}
} // namespace

void ball::Win() {
    if (LevelData::limitAmountDisplay <= 0) return;
    LevelData::limitAmountDisplay -= 1;
    start(WinRoutine2());
}

platform::Routine ball::WinRoutine2() {
    co_await platform::wait(kThrowDelay);
    setEnabled(false);
    setTarget = false;
    object().setParent(nullptr);
    object().setLayer(layers::Falling);
    object().setTag("Ball");
    platform::Rigidbody& body = object().getOrAdd<platform::Rigidbody>();
    if (auto* circle = object().get<platform::CircleCollider>()) circle->setEnabled(true);
    body.setSimulated(true);
    body.setVelocity({0, 0});
    body.setGravityScale(1);
    const int up = engine().random().range(kUpMin, kUpEnd);
    const int side = engine().random().range(kSideMin, kSideEnd);
    body.addImpulse({float(side), float(up)});
}

void ball::FlyToTarget() {
    if (m_flyingToGoal) return;
    // Whatever else happens to it now, this bubble has been counted.
    isAddTarget = true;
    // The rescued centre leaves by its own flight once the board around it is clear.
    if (LevelData::mode == ModeGame::Rounded && object().hasTag("centerball")) return;
    m_flyingToGoal = true;
    start(flyToGoal());
}

platform::Routine ball::flyToGoal() {
    // Counted already: a shot may take its cell while it is still on its way.
    leaveBoard();
    setEnabled(false);
    setTarget = false;
    object().setParent(nullptr);
    object().setLayer(layers::Falling);
    if (auto* circle = object().get<platform::CircleCollider>()) circle->setEnabled(false);
    if (auto* box = object().get<platform::BoxCollider>()) box->setEnabled(false);
    if (auto* body = object().get<platform::Rigidbody>()) body->setSimulated(false);
    if (mainscript* m = mainscript::Instance; m && m->TargetCounter < m->TotalTargets) drawOnTop(object());
    // The bubble's own face goes; a large key shows its key, captives ride along.
    if (auto* face = object().get<platform::SpriteRenderer>()) {
        ColorBallScript* look = appearance();
        if (look && look->mainColor == BallColor::largekey) face->sprite = look->largeKeyAnimation;
        else face->sprite.clear();
    }
    platform::Routine flight = ::flyToGoal(platform::ref(object()), {kFlightTime, kDipTime, kDip, kRemoveAfter, kSpinPerSecond});
    co_await flight;
    if (BallMeshRegister::instance) BallMeshRegister::instance->DestroyBall(*this);
    else engine().remove(object());
}
