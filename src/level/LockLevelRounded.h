#pragma once
// The board container of a Rounded level: it turns a little each time a bubble lands, as if the
// cluster were hit, easing toward its new angle.
#include "platform/behaviour.h"
#include "platform/math.h"

class LockLevelRounded final : public platform::Behaviour {
public:
    static thread_local LockLevelRounded* Instance;
    platform::Vec3 staticPos;
    float angle = 0;
    float newRot = 0;  // target angle about the screen axis, degrees (counter-clockwise)
    bool addForce = false;

    // Turns after a landing at ballPos; the direction argument is not used.
    void Rotate(platform::Vec2 dir, platform::Vec3 ballPos);

private:
    void awake() override;
    void onStart() override;
    void fixedUpdate() override;
    void onDestroy() override;
};
