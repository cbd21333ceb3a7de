#include "play/BoostKeys.h"

#include "bubble/ball.h"
#include "launcher/LauncherSlot.h"
#include "play/GamePlay.h"
#include "play/mainscript.h"
#include "platform/engine.h"

void BoostKeys::update() {
    const platform::Input& in = engine().input();
    for (char key = '1'; key <= '4'; ++key) {
        if (!in.keyPressed(key) || !GamePlay::acceptsShots()) continue;
        ball* current = LauncherSlot::currentBall();
        mainscript* m = mainscript::Instance;
        if (!current || !m || !current->newBall) return;
        const auto boost = static_cast<BoostType>(key - '0');
        m->boostType = boost;
        current->SetBoost(boost);
        return;
    }
}
