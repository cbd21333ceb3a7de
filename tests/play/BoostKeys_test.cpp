// Keys 1 to 5 are a designer's cheat: dead in a player's game, a boost or five moves with --designer
// (the boosts of keys 1 to 4: status_test.cpp).
#include "support/playScene.h"

#include "bubble/ball.h"
#include "level/LevelData.h"
#include "play/BoostKeys.h"
#include "play/mainscript.h"
#include "tools/PlayDriver.h"

using testsupport::PlayScene;

namespace {

struct BoostKeysScene : PlayScene {
    tools::PlayDriver driver{engine};
    void SetUp() override {
        engine.resources().addText("Levels/1", level(0, "1 2 3 1 2 3 1 2 3 1 2\n", 20, 1));
        ASSERT_TRUE(driver.openLevel(1));
    }
    void key(char k) {
        engine.input().keyDown(k);
        frames(2);
    }
};

TEST_F(BoostKeysScene, KeysDoNothingInAPlayersGame) {
    const float moves = LevelData::limitAmountDisplay;
    for (char k = '1'; k <= '5'; ++k) key(k);
    EXPECT_EQ(LevelData::limitAmountDisplay, moves);
    EXPECT_EQ(driver.currentBubble()->object().tag().find("Boost"), std::string::npos);
    EXPECT_EQ(mainscript::Instance->boostType, BoostType::None);
}

TEST_F(BoostKeysScene, WithTheDesignerSwitchKeyFiveAddsFiveMoves) {
    // The level is already open here, so the switch has to take effect when the key is pressed,
    // not when the level loads.
    BoostKeys::enabled = true;
    const float moves = LevelData::limitAmountDisplay, ammo = LevelData::limitAmount;
    key('5');
    EXPECT_EQ(LevelData::limitAmountDisplay, moves + 5);
    EXPECT_EQ(LevelData::limitAmount, ammo + 5);
}

} // namespace
