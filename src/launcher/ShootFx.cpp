#include "launcher/ShootFx.h"

#include "platform/runValue.h"
#include "bubble/ball.h"
#include "launcher/Button.h"
#include "launcher/InputWrapper.h"
#include "level/Grid.h"
#include "level/LevelData.h"
#include "play/GamePlay.h"
#include "play/mainscript.h"
#include "platform/adverts.h"
#include "platform/engine.h"
#include "services/Windows.h"

#include <algorithm>
#include <cmath>

namespace {
// The head stays on the last aim for a moment after the release: the shot reads the aim point
// 0.2 s after the release and must still find it where the player left it.
constexpr double kHeadResetDelay = 0.5;
constexpr double kCancelShootFor = 0.5;
} // namespace

void ShootFx::awake() { instance = this; }

void ShootFx::onStart() { m_launched = ball::onBallLaunched.connect([this] { onLaunched(); }); }

void ShootFx::onDestroy() {
    m_launched.end();
    if (instance == this) instance = nullptr;
}

float ShootFx::headAngleToward(platform::Vec2 head, platform::Vec2 pointer) {
    const platform::Vec2 d = pointer - head;
    const float up = std::atan2(d.y, d.x) * platform::kRadToDeg - 90;
    // Into -230..130 first, so a finger below and to the left still turns the head right, as it
    // always has; then the clamp.
    const float a = platform::wrapDegrees(up + 230) - 230;
    return std::clamp(a, -kMaxTurn, kMaxTurn);
}

void ShootFx::update() {
    const platform::Input& in = engine().input();
    // A press and release within one frame (a mouse click, a tap on a touchpad) aims too: the line
    // predicts the landing in that frame and the shot follows it.
    const bool touching = in.held() || in.pressed();
    if (touching) m_keyAim = false;  // the finger takes over
    playKeys();
    if (touching && !InputWrapper::isCursorOverUI()) {
        // A finger moved down below the cannon takes the aim back: no line, and no shot on release.
        isReadyShoot = aims(in.position());
        platform::Object* head = cannon_head.get();
        if (head && isReadyShoot)
            head->setLocalRotation(headAngleToward(head->position().xy(), engine().screenToWorld(in.position())));
    } else if (!touching && !m_keyAim) {
        // Lifted: no line, also when the finger went up over a window (the pause window) or a button.
        isReadyShoot = false;
    }
    if (in.released() && !Button::OverSwitch && !preventShoot && !InputWrapper::isCursorOverUI())
        start(resetHeadLater());
}

void ShootFx::playKeys() {
    using platform::Key;
    const platform::Input& in = engine().input();
    m_keyFire = false;
    platform::Object* head = cannon_head.get();
    // With a window in front the keys move between its buttons; a video in front takes them all.
    if (!head || !GamePlay::acceptsShots() || windows::top(engine()) || engine().adverts().showing(engine())) {
        m_turnHeld = 0;
        return;
    }
    const bool left = in.held(Key::Left) || in.held(Key::A), right = in.held(Key::Right) || in.held(Key::D);
    if (left != right) {
        const float dt = engine().time().deltaTime();
        m_turnHeld += dt;
        const float speed = m_turnHeld < kKeyTurnFastAfter ? kKeyTurnSlow : kKeyTurnFast;
        // The head's rotation is positive to the left.
        const float turned = head->localRotation() + (left ? speed : -speed) * dt;
        head->setLocalRotation(std::clamp(turned, -kMaxTurn, kMaxTurn));
        m_keyAim = isReadyShoot = true;
    } else {
        m_turnHeld = 0;
    }
    if (in.pressed(Key::Space) || in.pressed(Key::Return)) {
        // Fired straight away without a turn: up the head's present aim, the line shown for the frame.
        m_keyAim = isReadyShoot = true;
        m_keyFire = true;
        start(endKeyAim());
    }
    if (in.pressed(Key::Tab) || in.pressed(Key::S))
        if (mainscript* controller = mainscript::Instance) controller->ChangeBoost();
}

platform::Routine ShootFx::endKeyAim() {
    co_await platform::nextFrame();
    m_keyAim = false;
    start(resetHeadLater());
}

bool ShootFx::aims(platform::Vec2 screen) const {
    const platform::Object* head = cannon_head.get();
    if (!head) return true;
    return engine().screenToWorld(screen).y > head->position().y;
}

void ShootFx::onLaunched() {
    if (LevelData::limitAmount > 0)
        if (platform::Animator* character = panda.get()) character->setTrigger("move");
    if (platform::Animator* animator = cannon_animator.get()) animator->setTrigger(nameCannonShoot);
}

void ShootFx::CancelShoot() { start(allowShootLater()); }

platform::Routine ShootFx::allowShootLater() {
    preventShoot = true;
    co_await platform::wait(kCancelShootFor);
    preventShoot = false;
}

platform::Routine ShootFx::resetHeadLater() {
    co_await platform::wait(kHeadResetDelay);
    if (isReadyShoot) co_return;  // aiming again already: the head follows the finger
    if (platform::Object* head = cannon_head.get()) head->setLocalRotation(0);
}

// Class-wide values that live for a run (platform/runValue.h): a new engine sets them back to these.
thread_local ShootFx* ShootFx::instance =
    platform::runValue<ShootFx*>(nullptr, []() -> auto& { return instance; });
