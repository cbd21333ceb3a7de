// The ends of play, tapped through as a player would: the win window's Continue, the closing window
// after the last level, and trying a lost level again.
#include "support/playScene.h"

#include "level/LevelData.h"
#include "level/creatorBall.h"
#include "play/GamePlay.h"
#include "play/LevelBonusManager.h"
#include "play/mainscript.h"
#include "platform/adverts.h"
#include "platform/store.h"
#include "platform/widget.h"
#include "profile/AdsEvents.h"
#include "tools/PlayDriver.h"

using testsupport::PlayScene;

namespace {

struct LevelEnd : PlayScene {
    tools::PlayDriver driver{engine};

    int shippedLevels() {
        int n = 0;
        while (engine.resources().loadText("Levels/" + std::to_string(n + 1))) ++n;
        return n;
    }
    bool shown(const std::string& path) {
        platform::Object* o = engine.findPath("Canvas/" + path);
        return o && o->activeInHierarchy();
    }
    std::string text(const std::string& path) {
        platform::Object* o = engine.findPath("Canvas/" + path);
        auto* t = o ? o->get<platform::Text>() : nullptr;
        return t ? t->text : "";
    }
    // Reaches the goal and lets the win sequence run to its window.
    void win() {
        mainscript::Instance->TargetCounter = mainscript::Instance->TotalTargets;
        frames(1);
        driver.settle();
        for (int i = 0; i < 600 && !shown("MenuComplete"); ++i) frames(1);
        ASSERT_TRUE(shown("MenuComplete"));
        // Whatever the level count, no advert hides the win.
        ASSERT_FALSE(shown("Advertisement"));
    }
    void TearDown() override { LevelCounter::levelsCounted = 0; }
};

TEST_F(LevelEnd, ContinueGoesToTheMapAndAfterTheLastLevelToTheClosingWindow) {
    const int last = shippedLevels();
    ASSERT_GE(last, 2);

    ASSERT_TRUE(driver.openLevel(last - 1));
    win();
    // Continue goes back to the map, where the next level opens.
    ASSERT_TRUE(driver.tap("MenuComplete/Continue"));
    // A seventh level gives its bonus on the way.
    if (shown("MenuBonus")) {
        ASSERT_TRUE(driver.tap("MenuBonus/Collect"));
    }
    for (int i = 0; i < 600 && engine.scene().name() != "map"; ++i) frames(1);
    EXPECT_EQ(engine.scene().name(), "map");

    ASSERT_TRUE(driver.openLevel(last));
    engine.store().setInt("Level1Stars", 3);
    win();
    const mainscript* played = mainscript::Instance;
    ASSERT_TRUE(driver.tap("MenuComplete/Continue"));
    frames(2);
    EXPECT_EQ(mainscript::Instance, played) << "no level after the last one is opened";
    EXPECT_EQ(engine.store().getInt("OpenLevel"), last);
    EXPECT_FALSE(shown("MenuComplete"));
    ASSERT_TRUE(shown("MenuFinished"));
    EXPECT_EQ(text("MenuFinished/Message"), "You finished every level!");
    // Level 1 as stored beforehand, and the two levels won here.
    const int stars = 3 + engine.store().getInt("Level" + std::to_string(last - 1) + "Stars") +
                      engine.store().getInt("Level" + std::to_string(last) + "Stars");
    EXPECT_EQ(text("MenuFinished/Stars"), std::to_string(stars) + " of " + std::to_string(3 * last) + " stars");
    // Few of the tally's stars won: no gold star stands over it.
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(engine.findPath("Canvas/MenuFinished/Star" + std::to_string(i))->activeSelf(), 3 * stars >= i * 3 * last) << i;
    ASSERT_TRUE(driver.tap("MenuFinished/Close"));
    for (int i = 0; i < 600 && engine.scene().name() != "map"; ++i) frames(1);
    EXPECT_EQ(engine.scene().name(), "map") << "closing goes home to the map";
}

TEST_F(LevelEnd, TheWinWindowReplaysTheLevelThroughAnUncollectedBonusOrClosesToTheMap) {
    // Level 14 brings its bonus before the replay; level 2 replays at once. Each replay is a new
    // start of the level and takes a life, as Play and Restart do.
    for (int level : {2, 14}) {
        ASSERT_TRUE(driver.openLevel(level));
        win();
        const int lives = engine.store().getInt("Lifes");
        const platform::Ref<mainscript> played = platform::ref(mainscript::Instance);
        ASSERT_TRUE(driver.tap("MenuComplete/Replay"));
        if (level == 14) {
            ASSERT_TRUE(shown("MenuBonus"));
            EXPECT_TRUE(LevelBonusManager::reload);
            ASSERT_TRUE(driver.tap("MenuBonus/Collect"));
            EXPECT_FALSE(LevelBonusManager::reload);
        }
        for (int i = 0; i < 600 && played; ++i) frames(1);
        EXPECT_FALSE(played) << level;
        EXPECT_EQ(engine.scene().name(), "game");
        ASSERT_NE(mainscript::Instance, nullptr);
        EXPECT_EQ(mainscript::Instance->currentLevel, level);
        EXPECT_EQ(engine.store().getInt("Lifes"), lives - 1) << level;
    }
    driver.settle();
    win();
    ASSERT_TRUE(driver.tap("MenuComplete/Close"));
    for (int i = 0; i < 600 && engine.scene().name() != "map"; ++i) frames(1);
    EXPECT_EQ(engine.scene().name(), "map");
}

// Every third level played earns an interstitial at its win. It waits for the way out: the win
// window shows its stars and score first, and the advert plays over the level after Continue (or
// Replay) before the next scene loads.
TEST_F(LevelEnd, TheInterstitialOfAWinComesAfterTheWinWindow) {
    platform::Adverts& ads = engine.adverts();
    for (int level : {1, 2, 3}) {
        ASSERT_TRUE(driver.openLevel(level));
        mainscript::score = LevelData::star1;
        win();
        advance(2);
        EXPECT_TRUE(shown("MenuComplete/Image/Star1")) << level << ": the star is on the screen";
        EXPECT_FALSE(shown("Advertisement")) << level;
        const int before = ads.interstitialsShown;
        engine.findPath("Canvas/MenuComplete/Continue")->get<platform::Button>()->onClick.raise();
        frames(2);
        EXPECT_EQ(shown("Advertisement"), level == 3) << level;
        EXPECT_EQ(engine.scene().name(), "game") << "the level stays under the advert";
        for (int i = 0; i < 600 && engine.scene().name() != "map"; ++i) frames(1);
        EXPECT_EQ(engine.scene().name(), "map") << "the advert went by itself and the map came";
        EXPECT_EQ(ads.interstitialsShown - before, level == 3 ? 1 : 0) << level;
    }
}

TEST_F(LevelEnd, AReplayThroughABonusIsForgottenOnceTheBonusIsCollected) {
    ASSERT_TRUE(driver.openLevel(14));
    win();
    platform::Ref<mainscript> played = platform::ref(mainscript::Instance);
    ASSERT_TRUE(driver.tap("MenuComplete/Replay"));
    ASSERT_TRUE(driver.tap("MenuBonus/Collect"));
    for (int i = 0; i < 600 && played; ++i) frames(1);
    ASSERT_NE(mainscript::Instance, nullptr);
    EXPECT_EQ(mainscript::Instance->currentLevel, 14) << "the replay";

    // Another bonus level later, its reward doubled by a video: on to the map, no free replay.
    ASSERT_TRUE(driver.openLevel(21));
    win();
    ASSERT_TRUE(driver.tap("MenuComplete/Continue"));
    ASSERT_TRUE(driver.tap("MenuBonus/CollectX2"));
    for (int i = 0; i < 600 && engine.scene().name() == "game"; ++i) frames(1);
    EXPECT_EQ(engine.scene().name(), "map");
    EXPECT_EQ(engine.store().getInt("Bonus_21"), 1);
}

TEST_F(LevelEnd, ABonusOnTheLastLevelIsCollectedAndThenTheClosingWindowShows) {
    constexpr int kSeventh = 9996;  // a multiple of 7 with no level after it
    engine.resources().addText("Levels/" + std::to_string(kSeventh), level(0, "1 2 3 1 2 3 1 2 3 1 2\n"));
    ASSERT_TRUE(driver.openLevel(kSeventh));
    win();
    const mainscript* played = mainscript::Instance;
    ASSERT_TRUE(driver.tap("MenuComplete/Continue"));
    ASSERT_TRUE(shown("MenuBonus"));
    ASSERT_TRUE(driver.tap("MenuBonus/Collect"));
    frames(2);
    EXPECT_EQ(engine.store().getInt("Bonus_" + std::to_string(kSeventh)), 1);
    EXPECT_EQ(mainscript::Instance, played);
    EXPECT_TRUE(shown("MenuFinished"));
}

TEST_F(LevelEnd, TryingALostLevelAgainStartsItAfresh) {
    ASSERT_TRUE(driver.openLevel(1));
    const float moves = LevelData::limitAmountDisplay;
    driver.shoot(0);
    LevelData::limitAmount = 0;
    LevelData::limitAmountDisplay = 0;
    GamePlay::SetGameStatus(GameState::GameOver);
    driver.settle();
    ASSERT_TRUE(shown("MenuPreGameOver"));
    // No continue: the offer closes to the game-over window, whose retry starts the level again.
    ASSERT_TRUE(driver.tap("MenuPreGameOver/Close"));
    frames(30);
    ASSERT_TRUE(driver.tap("MenuGameOver/Play"));
    frames(2);
    EXPECT_EQ(mainscript::Instance->currentLevel, 1);
    EXPECT_EQ(GamePlay::GameStatus(), GameState::Playing);
    EXPECT_EQ(mainscript::score, 0);
    EXPECT_FALSE(shown("MenuPreGameOver"));
    EXPECT_FALSE(shown("MenuGameOver"));
    for (int i = 0; i < 120 && LevelData::limitAmountDisplay != moves; ++i) frames(1);
    EXPECT_EQ(LevelData::limitAmountDisplay, moves) << "the full allowance again";
}

} // namespace
