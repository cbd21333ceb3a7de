#include "map/AutoOpenWindowPlay.h"

#include "platform/runValue.h"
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

// Class-wide values that live for a run (platform/runValue.h): a new engine sets them back to these.
thread_local bool AutoOpenWindowPlay::openApp =
    platform::runValue<bool>(false, []() -> auto& { return openApp; });
