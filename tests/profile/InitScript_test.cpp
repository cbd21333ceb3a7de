// The player's profile: first launch, lives and gems, boost stocks, saving when the game leaves,
// and a level chosen outside the play scene.
#include "support/board.h"
#include "support/playScene.h"

#include "bubble/ball.h"
#include "launcher/LauncherSlot.h"
#include "level/LevelData.h"
#include "play/GamePlay.h"
#include "play/mainscript.h"
#include "platform/clock.h"
#include "platform/render.h"
#include "platform/store.h"
#include "profile/InitScript.h"
#include "tools/PlayDriver.h"

#include <functional>

using testsupport::PlayScene;
using testsupport::row;

namespace {

// These tests drive the player's profile inside a play scene and check it through its own getters
// and through what reaches the key-value store. Opening the scene creates InitScript::Instance, so
// open() has to come before profile(), and values the new profile should read at creation are
// stored before that. The store belongs to the engine and outlives a scene, which lets a second
// opening show what was kept. FirstTime and RestLifeTimer are static and also outlast the scene,
// so tests set them by hand where an old value would blur the result.
struct Profile : PlayScene {
    platform::Store& store() { return engine.store(); }
    InitScript& profile() { return *InitScript::Instance; }
    void open() {
        openLevel(level(0, row({1, 2, 3, 1, 2, 3, 1, 2, 3, 1, 2}) + row({2, 3, 1, 2, 3, 1, 2, 3, 1, 2}), 30, 99));
        frames(3);
        // A failure here returns from open() only; the calling test still runs on.
        ASSERT_NE(InitScript::Instance, nullptr);
    }
    // Opens the level again: a new scene, a new profile, the same store.
    void reopen() {
        engine.openScene("game");
        frames(3);
    }
    // Reads the store rather than the profile's own fields, and a stock that was never stored
    // counts as 0.
    int stock(BoostType t) { return store().getInt(std::string(boostTypeName(t))); }
    // Changes only the stored number; the profile's matching field keeps its old value until a
    // profile method updates it.
    void setStock(BoostType t, int n) { store().setInt(std::string(boostTypeName(t)), n); }
    // Gives an empty name when the launcher holds no ball or the ball has no sprite renderer, so a
    // comparison fails instead of dereferencing null.
    std::string launcherFace() {
        ball* b = LauncherSlot::currentBall();
        auto* s = b ? b->object().get<platform::SpriteRenderer>() : nullptr;
        return s ? s->sprite : "";
    }
};

TEST_F(Profile, FirstLaunchGivesFullLivesAndFiftyGemsOnTopOfWhatWasStoredOnce) {
    // Stored before the profile exists, because the first-launch gift is added to it at creation:
    // 7 + 50 = 57.
    store().setInt("Gems", 7);
    open();
    EXPECT_TRUE(InitScript::FirstTime);
    EXPECT_EQ(profile().Lifes(), 5);
    EXPECT_EQ(profile().Gems(), 57);
    EXPECT_EQ(store().getInt("Lauched"), 1);
    // The fallback of -1 tells a volume that was really written from a missing key.
    EXPECT_FLOAT_EQ(store().getFloat("Music", -1), 1.0f);
    EXPECT_FLOAT_EQ(store().getFloat("Sound", -1), 1.0f);

    profile().SpendLife(2);
    // A second round of first-launch defaults would put this back to 1.
    store().setFloat("Sound", 0);
    // The flag survives the scene change, so it is cleared here to show that the second profile
    // does not raise it again.
    InitScript::FirstTime = false;
    reopen();
    EXPECT_FALSE(InitScript::FirstTime);
    EXPECT_EQ(profile().Lifes(), 3);
    EXPECT_EQ(profile().Gems(), 57);
    EXPECT_FLOAT_EQ(store().getFloat("Sound", -1), 0.0f);
}

// One change to the life count, with the count before and after it. The name becomes part of the
// test's name, so it may hold only letters, digits and underscores.
struct LifeCase {
    const char* name;
    int before;
    std::function<void(InitScript&)> change;
    int after;
};
struct Lives : Profile, ::testing::WithParamInterface<LifeCase> {};

TEST_P(Lives, StayWithinTheirRules) {
    open();
    const LifeCase& c = GetParam();
    profile().setLifes(c.before);
    // Empties the pending writes of the setup, so that dirty() below speaks only of the change
    // under test.
    store().flush();
    c.change(profile());
    EXPECT_EQ(profile().Lifes(), c.after);
    EXPECT_FALSE(store().dirty()) << "every change is flushed at once";
}

// The cap of five binds adding but not buying: 2 + 9 ends at 5 and 6 + 1 comes down to 5, while a
// purchase at 5 gives 6. Spending stops at 0.
INSTANTIATE_TEST_SUITE_P(
    CapAndFloor, Lives,
    ::testing::Values(LifeCase{"AddAtTheCapKeepsFive", 5, [](InitScript& p) { p.AddLife(1); }, 5},
                      LifeCase{"AddAboveTheCapComesDownToIt", 6, [](InitScript& p) { p.AddLife(1); }, 5},
                      LifeCase{"AddManyStopsAtTheCap", 2, [](InitScript& p) { p.AddLife(9); }, 5},
                      LifeCase{"BuyingGoesPastTheCap", 5, [](InitScript& p) { p.BuyLifes(); }, 6},
                      LifeCase{"SpendingTheLastLife", 1, [](InitScript& p) { p.SpendLife(1); }, 0},
                      LifeCase{"SpendingWithNoneLeftDoesNothing", 0, [](InitScript& p) { p.SpendLife(1); }, 0},
                      LifeCase{"RestoreFillsUp", 1, [](InitScript& p) { p.RestoreLifes(); }, 5}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(Profile, GemsAreSpentWithTheCoinsSoundAndAdded) {
    open();
    profile().setGems(10);
    // Drops the sounds of opening the scene, so the last entry can only come from the spending.
    engine.audio().clearHistory();
    profile().SpendGems(8);
    EXPECT_EQ(profile().Gems(), 2);
    // Has to be fatal, since back() on an empty history is undefined.
    ASSERT_FALSE(engine.audio().history().empty());
    EXPECT_EQ(engine.audio().history().back().clip, "coins");
    profile().AddGems(30);
    // 10 - 8 + 30 = 32, read from the store to show that the sum was written and not just held in
    // memory.
    EXPECT_EQ(store().getInt("Gems"), 32);
}

TEST_F(Profile, ABoostBoughtIsThenSpentIntoTheLauncherAndTheShotClearsIt) {
    open();
    profile().setGems(60);
    profile().BuyBoost(BoostType::BombBallBoost, 3, 54);
    EXPECT_EQ(stock(BoostType::BombBallBoost), 3);
    // The stock of BombBallBoost is mirrored in the field named FireBallBoost, so the two names
    // belong together.
    EXPECT_EQ(profile().FireBallBoost, 3);
    EXPECT_EQ(profile().Gems(), 6);

    profile().SpendBoost(BoostType::BombBallBoost);
    EXPECT_EQ(stock(BoostType::BombBallBoost), 2);
    EXPECT_EQ(profile().FireBallBoost, 2);
    EXPECT_TRUE(profile().BoostActivated);
    EXPECT_EQ(profile().ActiveBoost, BoostType::BombBallBoost);
    // Spending also hands the boost to the play script and changes the ball in the launcher, not
    // just the counters.
    EXPECT_EQ(mainscript::Instance->boostType, BoostType::BombBallBoost);
    EXPECT_EQ(launcherFace(), "boostBomb");

    tools::PlayDriver driver(engine);
    EXPECT_TRUE(driver.shoot(0).fired);
    // Firing ends the active state; until then the boost counts as waiting and could be sent back
    // to the stock.
    EXPECT_FALSE(profile().BoostActivated);
    EXPECT_EQ(stock(BoostType::BombBallBoost), 2) << "a shot boost does not come back";
}

TEST_F(Profile, APurchaseReplacesTheStock) {
    open();
    profile().setGems(100);
    // With 2 in stock, a purchase that added would give 5; the expected 3 shows that the bought
    // count overwrites it.
    setStock(BoostType::ThunderHBallBoost, 2);
    profile().BuyBoost(BoostType::ThunderHBallBoost, 3, 40);
    EXPECT_EQ(stock(BoostType::ThunderHBallBoost), 3);
    EXPECT_EQ(profile().ThunderHBoost, 3);
    EXPECT_EQ(profile().Gems(), 60);
}

TEST_F(Profile, ASecondBoostSendsTheWaitingOneBackButFiveMovesDoNot) {
    open();
    setStock(BoostType::BombBallBoost, 1);
    setStock(BoostType::ColorBallBoost, 1);
    profile().SpendBoost(BoostType::BombBallBoost);
    // Set to 1 in the store alone, the stock reaches 0, so spending counts down from the stored
    // number.
    EXPECT_EQ(stock(BoostType::BombBallBoost), 0);

    profile().SpendBoost(BoostType::ColorBallBoost);
    EXPECT_EQ(stock(BoostType::BombBallBoost), 1) << "the bomb left the launcher unshot";
    EXPECT_EQ(stock(BoostType::ColorBallBoost), 0);
    EXPECT_EQ(launcherFace(), "boostColorBall");

    // Taken before the boost because it raises both the displayed limit and the actual one by
    // five.
    const float moves = LevelData::limitAmountDisplay, ammo = LevelData::limitAmount;
    profile().SpendBoost(BoostType::FiveBallsBoost);
    EXPECT_EQ(stock(BoostType::ColorBallBoost), 0) << "five moves leave the colour ball where it is";
    // Nothing was stored for this boost, so 0 - 1 leaves -1: SpendBoost does not check for an
    // empty stock.
    EXPECT_EQ(stock(BoostType::FiveBallsBoost), -1) << "an empty stock still gives the boost";
    EXPECT_FLOAT_EQ(LevelData::limitAmountDisplay, moves + 5);
    EXPECT_FLOAT_EQ(LevelData::limitAmount, ammo + 5);
    EXPECT_EQ(launcherFace(), "boostColorBall");
}

TEST_F(Profile, TheWinGivesBackTheLifeTheLevelCostAndNoOther) {
    // Opened straight, as from the command line: the level took no life and gives none.
    open();
    // Kept below the cap of five, where a life wrongly given back would show as 4 instead of being
    // hidden by the cap.
    profile().setLifes(3);
    GamePlay::SetGameStatus(GameState::Win);
    frames(2);
    EXPECT_EQ(profile().Lifes(), 3);
    // Started as the level-start window does.
    open();
    // Unlike a plain SpendLife, this marks the life as the level's cost, which is what the win
    // returns: 3 to 2 and back to 3.
    profile().SpendLifeOnLevel();
    EXPECT_EQ(profile().Lifes(), 2);
    GamePlay::SetGameStatus(GameState::Win);
    frames(2);
    EXPECT_EQ(profile().Lifes(), 3);
}

TEST_F(Profile, GoingToTheBackgroundSavesTheTimeAndTheTimerOnlyWhenRunning) {
    // A clock that stands still makes the stored leaving time an exact text to compare.
    auto clock = std::make_unique<platform::ManualClock>(platform::DateTime{2026, 3, 4, 10, 20, 30});
    engine.setClock(std::move(clock));
    store().setFloat("RestLifeTimer", 321);
    open();
    // Zero means that no countdown runs. The 321 read at creation has to be cleared, or the pause
    // would store it again and prove nothing.
    InitScript::RestLifeTimer = 0;
    engine.setApplicationPaused(true);
    EXPECT_FLOAT_EQ(store().getFloat("RestLifeTimer"), 321) << "a stopped timer is not stored";
    EXPECT_EQ(store().getString("DateOfExit"), "2026-03-04 10:20:30");
    // The pause has to flush by itself, since a phone may end an app in the background without
    // another callback.
    EXPECT_FALSE(store().dirty());

    engine.setApplicationPaused(false);
    InitScript::RestLifeTimer = 42.5f;
    engine.setApplicationPaused(true);
    EXPECT_FLOAT_EQ(store().getFloat("RestLifeTimer"), 42.5f);
}

TEST_F(Profile, LeavingThePlaySceneStoresTheTimerEvenAtZeroButNotTheTimeOfLeaving) {
    store().setFloat("RestLifeTimer", 321);
    // An old date that any write of the leaving time would replace.
    store().setString("DateOfExit", "2026-01-01 00:00:00");
    open();
    EXPECT_FLOAT_EQ(InitScript::RestLifeTimer, 321) << "read back when the profile is made";
    // Zero is stored on this path, whereas going to the background skips it.
    InitScript::RestLifeTimer = 0;
    // Replacing the scene ends the old profile, and that is when the timer is written.
    reopen();
    // The fallback of -1 separates a stored zero from a missing key.
    EXPECT_FLOAT_EQ(store().getFloat("RestLifeTimer", -1), 0);
    EXPECT_EQ(store().getString("DateOfExit"), "2026-01-01 00:00:00");
}

TEST_F(Profile, TheScriptReportShowsTheProfile) {
    tools::PlayDriver driver(engine);
    // The number in the path has to equal kTestLevel, because the driver opens the level by that
    // number.
    engine.resources().addText("Levels/9999", level(0, row({1, 2, 3, 1, 2, 3, 1, 2, 3, 1, 2}), 30, 99));
    ASSERT_TRUE(driver.openLevel(kTestLevel));
    EXPECT_TRUE(driver.boost("ThunderVBallBoost"));
    const std::string report = driver.reportJson();
    // The store starts empty, so the first-launch gift alone makes 0 + 50 gems.
    EXPECT_NE(report.find("\"gems\": 50"), std::string::npos) << report;
    EXPECT_NE(report.find("\"lives\": 5"), std::string::npos) << report;
    // The boost was used without any stock, so the report shows the negative count as it is.
    EXPECT_NE(report.find("\"ThunderVBallBoost\": -1"), std::string::npos) << report;
    EXPECT_NE(report.find("\"window\": null"), std::string::npos) << report;
}

} // namespace
