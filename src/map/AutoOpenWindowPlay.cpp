/*
 * Opens the current level's window once the object is within 0.1 of the target; the flag is
 * cleared first, so it takes another SetPositionTarget to arm it again.
 */
#include "map/AutoOpenWindowPlay.h"

#include "profile/InitScript.h"

namespace {
constexpr float kArrived = 0.1f;
}

void AutoOpenWindowPlay::SetPositionTarget(platform::Vec2 position, int level) {
    target = position;
    currentLevel = level;
    isUpdate = true;
}

void AutoOpenWindowPlay::ManualOpenWindowPlay() {
    if (InitScript* profile = InitScript::Instance) profile->OnLevelClicked(&object(), {currentLevel});
}

void AutoOpenWindowPlay::update() {
    if (preventUpdate || !isUpdate) return;
    if (platform::distance(object().position().xy(), target) > kArrived) return;
    isUpdate = false;
    ManualOpenWindowPlay();
}
