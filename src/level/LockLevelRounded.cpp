#include "level/LockLevelRounded.h"

#include "platform/runValue.h"
#include "platform/engine.h"

#include <algorithm>
#include <cmath>

void LockLevelRounded::awake() { Instance = this; }

void LockLevelRounded::onDestroy() {
    if (Instance == this) Instance = nullptr;
}

void LockLevelRounded::onStart() {
    staticPos = object().position();
    newRot = object().rotation();
}

void LockLevelRounded::Rotate(platform::Vec2, platform::Vec3 ballPos) {
    platform::Vec2 slot = ballPos.xy();
    if (platform::Object* catapult = engine().find("boxCatapult")) slot = catapult->position().xy();
    const platform::Vec2 p = slot - ballPos.xy();
    const platform::Vec2 q = object().position().xy() - ballPos.xy();
    float between = 0;
    if (p.length() > 1e-6f && q.length() > 1e-6f) {
        float c = platform::dot(p, q) / (p.length() * q.length());
        between = std::acos(std::clamp(c, -1.0f, 1.0f)) * platform::kRadToDeg;
    }
    angle = 0.25f * between;
    if (object().position().x < ballPos.x) angle = -angle;
    // Positive angles turn clockwise as the player sees it; our angles count counter-clockwise.
    newRot = object().rotation() - angle;
    addForce = true;
}

void LockLevelRounded::fixedUpdate() {
    const float current = object().rotation();
    const float d = platform::deltaDegrees(current, newRot);
    if (std::abs(d) < 1e-3f) return;
    // On the physics step: the bubbles' colliders turn with the board, and a shot must meet them
    // where they stand at that step whatever the frame rate. The same share of the gap closes per
    // second as a step of d x dt would as steps get short.
    object().setRotation(current + d * (1 - std::exp(-engine().time().fixedDeltaTime())));
}

// Class-wide values that live for a run (platform/runValue.h): a new engine sets them back to these.
thread_local LockLevelRounded* LockLevelRounded::Instance =
    platform::runValue<LockLevelRounded*>(nullptr, []() -> auto& { return Instance; });
