#pragma once
// The cannon: turns its head toward the finger while the player aims, and says when a shot is
// being aimed (isReadyShoot, which the aim line reads).
#include "platform/behaviour.h"
#include "platform/event.h"
#include "platform/math.h"
#include "platform/render.h"

#include <string>

class ShootFx final : public platform::Behaviour {
public:
    static thread_local ShootFx* instance;
    // The head never turns further than this from straight up, either way.
    static constexpr float kMaxTurn = 65;

    // Scene settings.
    platform::Ref<platform::Animator> panda;            // the launcher's character, if the scene has one
    platform::Ref<platform::Animator> cannon_animator;  // plays nameCannonShoot on every launch
    std::string nameCannonShoot = "shoot";
    platform::Ref<platform::Object> cannon_head;
    float speedThrowAnimation = 1;

    bool preventShoot = false;
    bool isReadyShoot = false;

    // The head's angle for a pointer at `pointer` seen from the head at `head`: 0 straight up,
    // positive to the left, within kMaxTurn.
    static float headAngleToward(platform::Vec2 head, platform::Vec2 pointer);
    // A pointer at this screen point aims the cannon: it is above the head's pivot. Below it the
    // finger is on the launcher's own controls or has been drawn back.
    bool aims(platform::Vec2 screen) const;
    // Keeps the next release from counting as a shot for half a second.
    void CancelShoot();
    // Space or Return (a controller's A) fired this frame: the bubble in the cannon leaves on the
    // aim the keys gave the head.
    bool keyFire() const { return m_keyFire; }
    // Degrees a second the keys turn the head: slowly for a fine aim, faster while held.
    static constexpr float kKeyTurnSlow = 40, kKeyTurnFast = 140, kKeyTurnFastAfter = 0.5f;

private:
    void awake() override;
    void onStart() override;
    void update() override;
    void onDestroy() override;
    void onLaunched();
    // The keys: Left/Right (A/D) turn the head, Space/Return fire, Tab/S swap.
    void playKeys();
    platform::Routine endKeyAim();
    platform::Routine resetHeadLater();
    platform::Routine allowShootLater();

    platform::Connection m_launched;
    bool m_keyAim = false, m_keyFire = false;
    float m_turnHeld = 0;
};
