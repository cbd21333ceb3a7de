#include "play/BoostKeys.h"

#include "platform/runValue.h"
#include "bubble/ball.h"
#include "launcher/LauncherSlot.h"
#include "level/LevelData.h"
#include "play/GamePlay.h"
#include "play/mainscript.h"
#include "platform/engine.h"

namespace {
constexpr float kFiveMoves = 5;
}

void BoostKeys::update() {
    if (!enabled) return;
    const platform::Input& in = engine().input();
    // Five more bubbles are moves, not a shot: no launcher bubble needed.
    if (in.keyPressed('5') && GamePlay::acceptsShots()) {
        // Both counters rise together, so the displayed amount keeps its distance from the real
        // one.
        LevelData::limitAmount += kFiveMoves;
        LevelData::limitAmountDisplay += kFiveMoves;
    }
    for (char key = '1'; key <= '4'; ++key) {
        if (!in.keyPressed(key) || !GamePlay::acceptsShots()) continue;
        ball* current = LauncherSlot::currentBall();
        mainscript* m = mainscript::Instance;
        if (!current || !m || !current->newBall) return;
        // The digit is the enum value: '3' becomes 3, ThunderHBallBoost. Only the lowest key
        // pressed counts in a frame.
        const auto boost = static_cast<BoostType>(key - '0');
        m->boostType = boost;
        current->SetBoost(boost);
        return;
    }
}

// Class-wide values that live for a run (platform/runValue.h): a new engine sets them back to these.
thread_local bool BoostKeys::enabled = platform::runValue<bool>(false, []() -> auto& { return enabled; });
