// Stars from the score, and the result stored at a win.
#include "play/mainscript.h"

#include "platform/engine.h"
#include "platform/store.h"
#include "services/TextManager.h"

#include <algorithm>

// Stars only rise here, and each threshold is tested on its own, so one big jump in score can take
// stars from 0 to 3 in a single call.
void mainscript::SetStarComplete() {
    const int s = score;
    if (s >= LevelData::star1 && stars <= 0) stars = 1;
    if (s >= LevelData::star2 && stars < 2) stars = 2;
    if (s >= LevelData::star3 && stars < 3) stars = 3;
    auto show = [this](std::size_t i) {
        if (i < starsObject.size())
            if (platform::Object* mark = starsObject[i].get()) mark->setActive(true);
    };
    if (s >= LevelData::star1) show(0);
    if (s >= LevelData::star2) show(1);
    if (s >= LevelData::star3) show(3);
}

void mainscript::StoreResult() {
    platform::Store& store = engine().store();
    const std::string n = std::to_string(currentLevel);
    // A tie is written too, so a first result of 0 stars still creates the entry.
    if (stars >= store.getInt("Level" + n + "Stars", 0)) store.setInt("Level" + n + "Stars", stars);
    if (store.getInt("Score" + n, 0) < score) store.setInt("Score" + n, score);
}

void mainscript::WriteTargetText() const {
    // A negative total becomes 0, because std::clamp needs its lower bound no greater than its
    // upper; 7 of 5 shows as "5/5".
    const int total = std::max(TotalTargets, 0);
    TextManager::write("Target", std::to_string(std::clamp(TargetCounter, 0, total)) + "/" + std::to_string(total));
}
