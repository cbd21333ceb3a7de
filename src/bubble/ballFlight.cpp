// A launcher bubble from the release to its first contact: the release test, the launch, the
// single re-aim after a wall, the stop short of the predicted cell.
#include "bubble/ball.h"

#include "launcher/DrawLine.h"
#include "launcher/Button.h"
#include "launcher/InputWrapper.h"
#include "level/LevelData.h"
#include "level/creatorBall.h"
#include "level/layers.h"
#include "play/GamePlay.h"
#include "play/mainscript.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "ui/SoundBase.h"

namespace {
constexpr double kReleaseToFlight = 0.2;
constexpr float kNearTarget = 1;
constexpr float kLostBombLow = -10, kLostBombHigh = 5;
} // namespace

void ball::update() {
    creatorBall* builder = creatorBall::Instance;
    mainscript* m = mainscript::Instance;
    if (newBall && ballShoot && builder && builder->cannon) {
        object().setRotation(0);
        object().setPosition(builder->cannon->position());
    }
    if (!isOverUI && engine().input().released() && !Button::OverSwitch && !launched && !setTarget && newBall &&
        m && !m->gameOver && GamePlay::acceptsShots()) {
        start(ShootBall());
        elapsedTime = 1;
    }
    const float y = object().position().y;
    if ((y <= kLostBombLow || y >= kLostBombHigh) && fireBall && !Destroyed() && m) {
        m->CheckFreeChicken();
        launched = false;
        setTarget = false;
        DestroySingle(*this, 0);
        m->checkBall = platform::ref(this);
    }
}

void ball::lateUpdate() { isOverUI = engine().input().held() && InputWrapper::isCursorOverUI(); }

void ball::fixedUpdate() {
    mainscript* m = mainscript::Instance;
    if (!m || m->gameOver) return;
    // On the physics step, not the frame: a shot stops at the same place at any frame rate.
    creatorBall* builder = creatorBall::Instance;
    if (stopBallNearTarget && m->boostType == BoostType::None && builder && builder->targetBall && !ballShoot &&
        platform::distance(object().position().xy(), builder->targetBall->position().xy()) < kNearTarget)
        StopBall(true, nullptr);
    if (stopedBall) {
        object().setPosition(meshPos);
        stopedBall = false;
        if (newBall) {
            newBall = false;
            object().setLayer(layers::Ball);
            if (creatorBall::Instance) creatorBall::Instance->CreatedBalls.push_back(platform::ref(this));
            m->checkBall = platform::ref(this);
            setEnabled(false);
            // A shot resting in the top row hangs from the line whatever it landed beside.
            hangFromLineIfNear();
        }
    }
    if (elapsedTime >= 0) {
        elapsedTime -= engine().time().fixedDeltaTime();
        if (elapsedTime <= 0) ActiveScanMesh();
    }
}

platform::Routine ball::ShootBall() {
    if (creatorBall::Instance) creatorBall::Instance->prevScanMesh = true;
    co_await platform::wait(kReleaseToFlight);
    creatorBall* builder = creatorBall::Instance;
    if (builder && builder->ballGPS) builder->ballGPS->setPosition(platform::Vec3{-999, -999, 0});
    ballShoot = false;
    if (DrawLine::Instance && DrawLine::Instance->MousePoint) worldPos = DrawLine::Instance->MousePoint->position().xy();
    else worldPos = object().position().xy() + platform::Vec2{0, 1};
    launched = true;
    if (SoundBase::Instance) SoundBase::Instance->PlayOneShotSwish(0);
    if (auto* circle = object().get<platform::CircleCollider>()) circle->setEnabled(true);
    target = {worldPos, 0};
    setTarget = true;
    startTime = float(engine().time().time());
    dropTarget = object().position();
    const platform::Vec2 d = (target.xy() - object().position().xy()).normalized();
    const platform::Vec2 impulse = d * launchForce;
    LForce = {-impulse.x, impulse.y};
    platform::Rigidbody& body = object().getOrAdd<platform::Rigidbody>();
    body.setLinearDrag(0);
    body.setAngularDrag(0);
    body.addImpulse(impulse);
    body.setGravityScale(0);
    LevelData::limitAmountDisplay -= 1;
    onBallLaunched.raise();
    mainscript::StopControl = false;
}

void ball::SetVelocity() {
    creatorBall* builder = creatorBall::Instance;
    if (!builder || !builder->targetBall) return;
    target = builder->targetBall->position();
    dropTarget = object().position();
    const platform::Vec2 d = (target.xy() - object().position().xy()).normalized();
    if (auto* body = object().get<platform::Rigidbody>()) {
        body->setVelocity({0, 0});
        body->addImpulse(d * launchForce);
    }
    activeVelocity = true;
}

void ball::ActiveScanMesh() {
    if (creatorBall::Instance && creatorBall::Instance->prevScanMesh) creatorBall::Instance->prevScanMesh = false;
}

void ball::CheckBallCrossedBorder() {
    const auto found = engine().physics().overlapCircle(
        object().position().xy(), 0.1f, layers::maskOf(layers::CrossBorder) | layers::maskOf(layers::Launcher));
    if (!found.empty()) DestroySingle(*this, 0);
}
