#include "launcher/ShootFx.h"

#include "platform/runValue.h"
#include "bubble/ball.h"
#include "launcher/Button.h"
#include "launcher/InputWrapper.h"
#include "level/Grid.h"
#include "level/LevelData.h"
#include "play/GamePlay.h"
#include "platform/engine.h"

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
    if (in.held() && !InputWrapper::isCursorOverUI()) {
        // A finger moved down below the cannon takes the aim back: no line, and no shot on release.
        isReadyShoot = aims(in.position());
        platform::Object* head = cannon_head.get();
        if (head && isReadyShoot)
            head->setLocalRotation(headAngleToward(head->position().xy(), engine().screenToWorld(in.position())));
    }
    if (in.released() && !Button::OverSwitch && !preventShoot && !InputWrapper::isCursorOverUI()) {
        isReadyShoot = false;
        start(resetHeadLater());
    }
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
