// Lives over time on the map: absences settled from the time of leaving against the clock, the
// countdown while the map is open, its text, and a clock set either way.
#include "economyMap.h"
#include "ui/menuLevel.h"

#include "profile/InitScript.h"
#include "profile/LIFESAddCounter.h"
#include "tools/PlayDriver.h"
#include "ui/AnimationManager.h"

namespace {

struct Absence {
    const char* name;
    int lives;
    float restLeft;      // the countdown when the player left; 0: none set
    std::int64_t away;   // seconds on the clock, negative when it was set back
    int livesAfter;
    float restAfter;     // 0: lives full, no countdown
};

struct LivesAbsence : EconomyMap, ::testing::WithParamInterface<Absence> {};

TEST_P(LivesAbsence, SettlesTheTimeAwayOnTheMap) {
    const Absence& c = GetParam();
    store().setInt("Lifes", c.lives);
    store().setFloat("RestLifeTimer", c.restLeft);
    store().setString("DateOfExit", kStart.toText());
    clock->advance(c.away);
    open();
    EXPECT_EQ(store().getInt("Lifes"), c.livesAfter);
    // Three frames of the countdown have run since.
    EXPECT_NEAR(InitScript::RestLifeTimer, c.restAfter, c.restAfter > 0 ? 0.1 : 0.0);
    EXPECT_EQ(text("TopBar/LifeTimer"),
              c.livesAfter >= InitScript::CapOfLife ? "FULL" : LIFESAddCounter::countdownText(InitScript::RestLifeTimer));
}

INSTANTIATE_TEST_SUITE_P(
    Absences, LivesAbsence,
    ::testing::Values(Absence{"NoTimeStartsAFreshCountdown", 3, 0, 0, 3, 900},
                      // The countdown's last second is the life, as while the game runs.
                      Absence{"JustUnderALifeEarnsIt", 3, 0, 899, 4, 900}, Absence{"ALifeAndASecond", 3, 0, 900, 4, 899},
                      Absence{"WhatWasLeftCountsFirst", 3, 200, 600, 4, 499},
                      Absence{"FourHoursFillsToTheCap", 1, 0, 4 * 3600, 5, 0},
                      // Every life the time earned, not one for any absence short of a full refill.
                      Absence{"FiveLivesTimeEarnsAllFive", 0, 0, 4500, 5, 0},
                      Absence{"FortyMinutesEarnsThree", 2, 300, 2400, 5, 0},
                      Absence{"FortyMinutesWithFourMissing", 1, 300, 2400, 4, 900 - (2400 - 299 - 2 * 899)},
                      Absence{"AWeekGivesNoMoreThanTheCap", 0, 0, 7 * 86400, 5, 0},
                      Absence{"AClockSetBackADayTakesNothing", 3, 300, -86400, 3, 300},
                      Absence{"FullLivesStayFull", 5, 0, 3600, 5, 0}),
    [](const ::testing::TestParamInfo<Absence>& absence) { return std::string(absence.param.name); });

TEST(LivesCountdown, TextIsMinutesAndSecondsRoundedDown) {
    struct Case {
        float seconds;
        const char* text;
    };
    for (Case c : {Case{125.7f, "02:05"}, Case{59.99f, "00:59"}, Case{900, "15:00"}, Case{0, "00:00"}, Case{-3, "00:00"}})
        EXPECT_EQ(LIFESAddCounter::countdownText(c.seconds), c.text) << c.seconds;
}

TEST_F(EconomyMap, TheCountdownRunsOnTheMapAndCreditsALifeUpToTheCap) {
    store().setInt("Lifes", 4);
    store().setFloat("RestLifeTimer", 12);
    store().setString("DateOfExit", kStart.toText());
    open();
    EXPECT_EQ(store().getInt("Lifes"), 4);
    EXPECT_EQ(text("TopBar/LifeTimer"), "00:11");
    advance(9);
    EXPECT_EQ(store().getInt("Lifes"), 4);
    advance(2.1);
    EXPECT_EQ(store().getInt("Lifes"), 5) << "the last second is the life";
    EXPECT_EQ(text("TopBar/LifeTimer"), "FULL");
    advance(1000);
    EXPECT_EQ(store().getInt("Lifes"), 5);
}

TEST_F(EconomyMap, TimeInTheBackgroundIsSettledOnReturnAndAClockSetBackGivesNothing) {
    store().setInt("Lifes", 2);
    open();
    EXPECT_NEAR(InitScript::RestLifeTimer, 900, 0.1);
    // The map is left in the background for 20 minutes: one life for the first 15, 5 on the next.
    engine.setApplicationPaused(true);
    clock->advance(1200);
    engine.setApplicationPaused(false);
    frames(1);
    EXPECT_EQ(store().getInt("Lifes"), 3);
    EXPECT_NEAR(InitScript::RestLifeTimer, 900 - (1200 - 899), 0.5);
    const float left = InitScript::RestLifeTimer;
    // Set back two days while away: the countdown is where it was, no life comes or goes.
    engine.setApplicationPaused(true);
    clock->advance(-2 * 86400);
    engine.setApplicationPaused(false);
    frames(1);
    EXPECT_EQ(store().getInt("Lifes"), 3);
    EXPECT_NEAR(InitScript::RestLifeTimer, left, 0.1);
    // And forward again to where it was: the time measures from the set-back return, not before.
    engine.setApplicationPaused(true);
    clock->advance(2 * 86400);
    engine.setApplicationPaused(false);
    frames(1);
    EXPECT_EQ(store().getInt("Lifes"), 5) << "two days on the clock fill the lives, no more";
}

TEST_F(EconomyMap, TheLifeShopShowsTheCountdownOfTheLives) {
    store().setInt("Lifes", 1);
    store().setInt("Gems", 0);
    open();
    find("LiveShop")->setActive(true);
    frames(2);
    EXPECT_EQ(text("LiveShop/Timer"), text("TopBar/LifeTimer"));
    EXPECT_EQ(text("LiveShop/Timer").substr(0, 3), "14:");
}

// Full lives when the player left, and a level started some time later: the life it costs takes
// its whole time to come back, whatever the time of leaving or a countdown left from before says.
struct FullLivesLeft {
    const char* name;
    std::int64_t away;
    float countdownLeft;  // stored from an earlier level, run on at full lives
    bool throughTheRatingPanel;
};

struct FirstLifeSpent : EconomyMap, ::testing::WithParamInterface<FullLivesLeft> {
    tools::PlayDriver driver{engine};
};

TEST_P(FirstLifeSpent, CountsDownItsWholeTime) {
    const FullLivesLeft& c = GetParam();
    store().setFloat("RestLifeTimer", c.countdownLeft);
    store().setString("DateOfExit", kStart.toText());
    clock->advance(c.away);
    if (c.throughTheRatingPanel) AnimationManager::countRateUs = 5;
    driver.openMap();
    if (c.throughTheRatingPanel) ASSERT_TRUE(driver.tap("RateUs/RatePanel/Later"));
    else ASSERT_TRUE(driver.tap("Map/Level/1"));
    ASSERT_TRUE(driver.tap("MenuPlay/Play"));
    EXPECT_EQ(store().getInt("Lifes"), 4);
    EXPECT_GT(InitScript::RestLifeTimer, LIFESAddCounter::kLifeSeconds - 1) << "the countdown starts at 15:00";
}

INSTANTIATE_TEST_SUITE_P(
    AtFullLives, FirstLifeSpent,
    ::testing::Values(FullLivesLeft{"TwentyMinutesAfterLeaving", 20 * 60, 0, false},
                      FullLivesLeft{"FourteenMinutesAfterLeaving", 14 * 60, 0, false},
                      FullLivesLeft{"ACountdownNearlyRunOut", 10, 3, true}),
    [](const ::testing::TestParamInfo<FullLivesLeft>& p) { return std::string(p.param.name); });

struct LifeShopInALevel : MenuLevel {};

TEST_F(LifeShopInALevel, ShowsTheCountdownTheMapWillFind) {
    // A level has no lives counter: the shop works out what the map's counter will settle to.
    engine.store().setInt("Lifes", 0);
    InitScript::RestLifeTimer = 0;
    InitScript::DateOfExit = engine.clock().now().addSeconds(-100).toText();
    engine.findPath("Canvas/LiveShop")->setActive(true);
    frames(2);
    EXPECT_EQ(engine.findPath("Canvas/LiveShop/Timer")->get<platform::Text>()->text, "13:20");
    engine.store().setInt("Lifes", InitScript::CapOfLife);
    frames(1);
    EXPECT_EQ(engine.findPath("Canvas/LiveShop/Timer")->get<platform::Text>()->text, "FULL");
}

} // namespace
