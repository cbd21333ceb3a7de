// Stars by score, the result stored at a win, the win window's stars and the bonus window.
#include "support/board.h"
#include "support/playScene.h"

#include "play/BoostType.h"
#include "play/GamePlay.h"
#include "play/LevelBonusManager.h"
#include "play/mainscript.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/store.h"
#include "platform/widget.h"
#include "services/TextManager.h"

using testsupport::PlayScene;
using testsupport::row;

namespace {

// Checks what a win stores and shows, then how the bonus window pays out. Each Stored row gives
// the stars and score saved before a win and those expected after it. WinResult opens a small
// board, sets the score, forces the goal and waits for the win window, so its tests look at the
// result of the real win sequence. Bonus skips the win: it sets the level and reward on the bonus
// manager by hand, calls it directly and reads the boosts and flags back from the store.
struct Stored {
    const char* name;
    int storedStars, storedScore;
    int starsAfter, scoreAfter;
};

// Thresholds 100/200/300 (the fixture's level text) and a final score of 250.
struct WinResult : PlayScene, ::testing::WithParamInterface<Stored> {
    const std::string n = std::to_string(kTestLevel);
    // The path must exist, since the result of the lookup is dereferenced unchecked.
    platform::Object& at(const std::string& path) { return *engine.findPath(path); }
    bool starShown(int i) { return at("Canvas/MenuComplete/Image/Star" + std::to_string(i)).activeSelf(); }
    void winWithScore(int score) {
        openLevel(level(2, row({3, 3, 1}), 5, 1));
        advance(0.5);
        // The score is set after the level has opened and before the goal is reached, with a frame
        // in between, so the win sequence starts from this value.
        mainscript::score = score;
        frames(1);
        mainscript::Instance->TargetCounter = mainscript::Instance->TotalTargets;
        // Waits at most 1200 frames and stops on the first one with the window active, which lets
        // a test time the stars from its opening.
        for (int i = 0; i < 20 * 60 && !at("Canvas/MenuComplete").activeInHierarchy(); ++i) frames(1);
        ASSERT_TRUE(at("Canvas/MenuComplete").activeInHierarchy());
    }
};

TEST_P(WinResult, StarsAndScoreAreStoredOnlyWhenTheyDoNotFallBelowWhatWasStored) {
    const Stored& c = GetParam();
    // Both values go into the store before the win, because the win sequence compares its result
    // with them.
    engine.store().setInt("Level" + n + "Stars", c.storedStars);
    engine.store().setInt("Score" + n, c.storedScore);
    winWithScore(250);
    EXPECT_EQ(mainscript::score, 250) << "nothing scored during the sweep";
    // 250 passes the second threshold, 200, but not the third, 300.
    EXPECT_EQ(mainscript::Instance->stars, 2);
    const auto& marks = mainscript::Instance->starsObject;
    ASSERT_GE(marks.size(), 4u);
    EXPECT_TRUE(marks[0]->activeSelf());
    EXPECT_TRUE(marks[1]->activeSelf());
    EXPECT_FALSE(marks[3]->activeSelf());
    EXPECT_EQ(engine.store().getInt("Level" + n + "Stars", -1), c.starsAfter);
    EXPECT_EQ(engine.store().getInt("Score" + n, -1), c.scoreAfter);
}

// Stars and score are kept independently: three stored stars stay while the score rises from 100
// to 250, and a stored 400 stays while the stars rise from 1 to 2.
INSTANTIATE_TEST_SUITE_P(Boundaries, WinResult,
                         ::testing::Values(Stored{"FirstWin", 0, 0, 2, 250}, Stored{"ThreeStarsStay", 3, 100, 3, 250},
                                           Stored{"EqualStarsWithAHigherStoredScore", 2, 900, 2, 900},
                                           Stored{"HigherScoreStays", 1, 400, 2, 400}),
                         [](const auto& param) { return std::string(param.param.name); });

// Runs once without a parameter although the fixture can carry one, so nothing here may call
// GetParam.
TEST_F(WinResult, TheWinWindowsStarsComeOneByOneOnceItHasOpenedEachWithItsSound) {
    winWithScore(250);
    // Sounds played on the way to the win are dropped, so that only hits from the window are
    // counted.
    engine.audio().clearHistory();
    auto hits = [&] {
        int count = 0;
        for (const auto& played : engine.audio().history()) count += played.clip == "hit";
        return count;
    };
    EXPECT_FALSE(starShown(1)) << "not before the window has opened";
    advance(0.3);
    EXPECT_TRUE(starShown(1));
    EXPECT_FALSE(starShown(2));
    EXPECT_EQ(hits(), 0);
    EXPECT_EQ(at("Canvas/MenuComplete/Image/Scores").get<platform::Text>()->text, "250");
    advance(0.5);
    EXPECT_TRUE(starShown(2));
    EXPECT_EQ(hits(), 1) << "the first star's sound comes half a second after it";
    advance(0.5);
    EXPECT_EQ(hits(), 2);
    // A whole second is twice the gap between stars, so a third star or sound at the same pace
    // would have appeared by now.
    advance(1.0);
    EXPECT_FALSE(starShown(3)) << "250 is short of the third star";
    EXPECT_EQ(hits(), 2);
}

struct Bonus : PlayScene {
    // Usable only after openLevel, once the manager's instance exists.
    LevelBonusManager& bonus() { return *LevelBonusManager::instance; }
};

TEST_F(Bonus, EverySeventhLevelGivesItsBoostOnceAndRemembersIt) {
    openLevel(level(2, row({3, 3, 1})));
    advance(0.5);
    ASSERT_NE(LevelBonusManager::instance, nullptr);
    // The manager goes by this static value, not by the level opened above; 14 is a multiple of 7.
    LevelBonusManager::currentLevel = 14;
    ASSERT_TRUE(bonus().CheckStageSpecial());
    ASSERT_FALSE(bonus().CheckBonusReceived(14));
    bonus().reward = 2;
    const std::string boost(boostTypeName(BoostType::ThunderHBallBoost));
    // Starting from 3 shows that the reward adds to what the player owns: one more makes 4.
    engine.store().setInt(boost, 3);
    bonus().VisibleBonusScene(true);
    EXPECT_TRUE(engine.findPath("Canvas/MenuBonus")->activeSelf());
    bonus().GetReward(1);
    EXPECT_EQ(engine.store().getInt(boost, 0), 4);
    EXPECT_EQ(engine.store().getInt("Bonus_14", 0), 1);
    EXPECT_TRUE(bonus().CheckBonusReceived(14));
    EXPECT_FALSE(engine.findPath("Canvas/MenuBonus")->activeSelf());
    EXPECT_EQ(GamePlay::GameStatus(), GameState::Win);
    LevelBonusManager::currentLevel = 13;
    EXPECT_FALSE(bonus().CheckStageSpecial());
}

TEST_F(Bonus, ARewardPastTheBoostsOnlyStoresTheFlag) {
    openLevel(level(2, row({3, 3, 1})));
    advance(0.5);
    LevelBonusManager::currentLevel = 21;
    bonus().reward = 4;
    // All four boosts start at 0, so a reward paid to the wrong one would show in the loop below.
    for (int t = 1; t <= 4; ++t) engine.store().setInt(std::string(boostTypeName(static_cast<BoostType>(t))), 0);
    bonus().GetReward(2);
    EXPECT_EQ(engine.store().getInt("Bonus_21", 0), 1);
    for (int t = 1; t <= 4; ++t)
        EXPECT_EQ(engine.store().getInt(std::string(boostTypeName(static_cast<BoostType>(t))), 0), 0);
}

} // namespace
