#include "play/mainscript.h"

#include "bubble/ball.h"
#include "level/creatorBall.h"
#include "platform/engine.h"
#include "platform/store.h"

void mainscript::awake() {
    Instance = this;
    currentLevel = engine().store().getInt("OpenLevel", 1);
    if (currentLevel < 1) currentLevel = 1;
    if (platform::Object* creator = engine().find("Creator")) creatorBall = platform::ref(creator->get<::creatorBall>());
}

void mainscript::onDestroy() {
    if (Instance == this) Instance = nullptr;
}

void mainscript::GetColorsInGame() {
    colorsDict.clear();
    int k = 0;
    if (!creatorBall::Instance) return;
    for (ball* b : platform::live(creatorBall::Instance->CreatedBalls)) {
        const std::string& tag = b->object().tag();
        if (tag == "centerball" || tag == "empty" || tag == "Ball" || tag == "water" || tag == "fire" || tag == "plus3")
            continue;
        for (int c = 1; c <= 5; ++c) {
            if (tag != ballColorName(c)) continue;
            bool known = false;
            for (auto& [key, value] : colorsDict) known |= static_cast<int>(value) == c;
            if (!known) colorsDict[k++] = static_cast<BallColor>(c);
        }
    }
}
