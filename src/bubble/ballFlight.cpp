// A launcher bubble from the release to its first contact: the release test, the launch, the
// single re-aim after a wall, the stop short of the predicted cell.
#include "bubble/ball.h"

#include "launcher/DrawLine.h"
#include "launcher/Button.h"
#include "launcher/InputWrapper.h"
#include "launcher/ShootFx.h"
#include "level/BallMeshRegister.h"
#include "level/Grid.h"
#include "level/LevelData.h"
#include "level/creatorBall.h"
#include "level/layers.h"
#include "play/GamePlay.h"
#include "play/mainscript.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "services/SoundBase.h"

#include <algorithm>

namespace {
constexpr double kReleaseToFlight = 0.2;
constexpr float kNearTarget = 1;
constexpr float kLostBombLow = -10, kLostBombHigh = 5;
// A shot this far outside the view has left the field for good.
constexpr float kOffField = 1;

// A deep board reaches above the view: its top line, and the cells below it, still belong to the
// field, and a shot through a gap may be on its way to one of them.
bool offField(platform::Engine& e, platform::Vec2 at) {
    const platform::Input& in = e.input();
    const platform::Vec2 a = e.screenToWorld({0, 0});
    const platform::Vec2 b = e.screenToWorld({float(in.screenWidth()), float(in.screenHeight())});
    float top = std::max(a.y, b.y);
    if (const creatorBall* builder = creatorBall::Instance) {
        if (const platform::Object* line = builder->line()) top = std::max(top, line->position().y);
        if (const platform::Object* cell = builder->targetBall.get()) top = std::max(top, cell->position().y);
    }
    return at.x < std::min(a.x, b.x) - kOffField || at.x > std::max(a.x, b.x) + kOffField ||
           at.y < std::min(a.y, b.y) - kOffField || at.y > top + kOffField;
}
// The landing cell is still held by the water the shot has to pop first: it flies on until it has.
bool waterStillIn(platform::Object* cell) {
    const Grid* g = cell ? cell->get<Grid>() : nullptr;
    const ball* held = g ? g->busy.get() : nullptr;
    return held && !held->Destroyed() && held->object().hasTag("water");
}
} // namespace

bool ball::shotOnItsWay() {
    const ball* shot = s_shot.get();
    return shot && shot->m_released && !shot->Destroyed();
}

bool ball::readyToShoot() const {
    if (!newBall || launched || setTarget || m_released || shotOnItsWay()) return false;
    if (creatorBall::Instance && creatorBall::Instance->boardMoving()) return false;
    const mainscript* m = mainscript::Instance;
    return m && !m->gameOver && GamePlay::acceptsShots();
}

void ball::shotEnded() {
    m_released = false;
    if (s_shot.is(this)) s_shot.reset();
}

void ball::update() {
    creatorBall* builder = creatorBall::Instance;
    mainscript* m = mainscript::Instance;
    if (newBall && ballShoot && builder && builder->cannon) {
        object().setRotation(0);
        object().setPosition(builder->cannon->position());
    }
    // One release, one shot: the shot counts from the release, though it leaves 0.2 s later, and no
    // other bubble leaves until it has come to rest.
    // A click down and up within one frame on a button (a window's, closing as it went) is that
    // button's, not a shot: no frame saw the finger over it to set isOverUI.
    const platform::Input& in = engine().input();
    const bool quickClickOnButton = in.pressed() && engine().pressBeganOverWidget();
    const bool pointerFires = !isOverUI && in.released() && !quickClickOnButton && !Button::OverSwitch &&
                              ShootFx::instance && ShootFx::instance->aims(in.position());
    const bool keyFires = ShootFx::instance && ShootFx::instance->keyFire();
    if ((pointerFires || keyFires) && readyToShoot()) {
        m_released = true;
        s_shot = platform::ref(this);
        // The release counts from the frame the player last saw, the one that showed the ghost.
        m_releasedAt = engine().time().frameTime() - engine().time().frameDeltaTime();
        m_landingShown = creatorBall::Instance && creatorBall::Instance->targetBall;
        start(ShootBall());
    }
    if (setTarget && !fireBall && offField(engine(), object().position().xy())) {
        loseShot();
        return;
    }
    const float y = object().position().y;
    if ((y <= kLostBombLow || y >= kLostBombHigh) && fireBall && !Destroyed() && m) {
        m->CheckFreeChicken();
        launched = false;
        setTarget = false;
        DestroySingle(*this, 0);
        m->checkBall = platform::ref(this);
        shotEnded();
    }
}

void ball::lateUpdate() { isOverUI = engine().input().held() && InputWrapper::isCursorOverUI(); }

void ball::fixedUpdate() {
    mainscript* m = mainscript::Instance;
    if (!m || m->gameOver) return;
    // On the physics step, not the frame: a shot stops at the same place at any frame rate.
    creatorBall* builder = creatorBall::Instance;
    if (stopBallNearTarget && m->boostType == BoostType::None && builder && builder->targetBall && !ballShoot &&
        platform::distance(object().position().xy(), builder->targetBall->position().xy()) < kNearTarget &&
        !waterStillIn(builder->targetBall.get()))
        StopBall(true, nullptr);
    if (stopedBall) {
        object().setPosition(meshPos);
        stopedBall = false;
        if (newBall) {
            newBall = false;
            object().setLayer(layers::Ball);
            if (creatorBall::Instance) creatorBall::Instance->CreatedBalls.push_back(platform::ref(this));
            m->checkBall = platform::ref(this);
            shotEnded();
            setEnabled(false);
            // A shot resting in the top row hangs from the line whatever it landed beside.
            const float reach = BallMeshRegister::instance ? BallMeshRegister::instance->radiusSearch : 0.5f;
            const std::vector<ball*> around = bubblesAround(reach);
            m_restedBeside = std::any_of(around.begin(), around.end(), [this](const ball* b) { return b != this; });
            hangFromLineIfNear();
        }
    }
    if (elapsedTime >= 0) {
        elapsedTime -= engine().time().fixedDeltaTime();
        // A long bank shot is still on its way after a second: its prediction must hold until it lands.
        if (elapsedTime <= 0) {
            if (m_released && setTarget && !Destroyed()) elapsedTime = 0;
            else ActiveScanMesh();
        }
    }
}

void ball::loseShot() {
    // A shot that was to land where the ghost showed and missed it is the game's fault: the move
    // and the bubble's unit of ammunition come back. One let go with no landing shown was the
    // player's to spend, as every release is; giving it back would make a miss a free change of
    // colours.
    if (m_landingShown) {
        LevelData::limitAmountDisplay += 1;
        LevelData::limitAmount += 1;
    }
    launched = false;
    setTarget = false;
    shotEnded();
    if (creatorBall* builder = creatorBall::Instance) {
        builder->ResetScan();
        builder->prevScanMesh = false;
    }
    if (BallMeshRegister::instance) BallMeshRegister::instance->DestroyBall(*this);
    else engine().remove(object());
}

platform::Routine ball::ShootBall() {
    if (creatorBall::Instance) creatorBall::Instance->prevScanMesh = true;
    m_wallHits = 0;
    // It leaves on the physics step kReleaseToFlight after the release, on the step's clock: at every
    // frame rate the same step, with the board where it stands then.
    co_await platform::nextFixedStep();
    co_await platform::wait(std::max(0.0, m_releasedAt + kReleaseToFlight - engine().time().time()));
    elapsedTime = float(1 - kReleaseToFlight);
    creatorBall* builder = creatorBall::Instance;
    if (builder && builder->ballGPS) builder->ballGPS->setPosition(platform::Vec3{-999, -999, 0});
    ballShoot = false;
    if (DrawLine::Instance && DrawLine::Instance->MousePoint) worldPos = DrawLine::Instance->MousePoint->position().xy();
    else worldPos = object().position().xy() + platform::Vec2{0, 1};
    launched = true;
    if (SoundBase::Instance) SoundBase::Instance->PlayOneShotSwish(0);
    // Solid in flight, so the side walls throw it back whether or not a landing was predicted.
    if (auto* circle = object().get<platform::CircleCollider>()) {
        circle->setTrigger(false);
        circle->setEnabled(true);
    }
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
    // A landing the line found beyond a second wall: on to the next wall point it went by, and
    // from the last wall straight to the cell.
    const std::vector<platform::Vec2>& bounces = DrawLine::landingBounces;
    ++m_wallHits;
    const bool last = std::size_t(m_wallHits) >= bounces.size();
    target = last ? builder->targetBall->position() : platform::Vec3{bounces[std::size_t(m_wallHits)], 0};
    dropTarget = object().position();
    const platform::Vec2 d = (target.xy() - object().position().xy()).normalized();
    if (auto* body = object().get<platform::Rigidbody>()) {
        body->setVelocity({0, 0});
        body->addImpulse(d * launchForce);
    }
    activeVelocity = last;
}

void ball::ActiveScanMesh() {
    if (creatorBall::Instance && creatorBall::Instance->prevScanMesh) creatorBall::Instance->prevScanMesh = false;
}

void ball::CheckBallCrossedBorder() {
    const auto found = engine().physics().overlapCircle(
        object().position().xy(), 0.1f, layers::maskOf(layers::CrossBorder) | layers::maskOf(layers::Launcher));
    if (!found.empty()) DestroySingle(*this, 0);
}
