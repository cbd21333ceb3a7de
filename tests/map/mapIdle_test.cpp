// The level map left alone: what it tells a window that sleeps between frames, and what the time
// the window slept does to the countdowns when it hands it over at once.
#include "profile/economyMap.h"

#include "platform/physics.h"
#include "profile/InitScript.h"

#include <cmath>
#include <limits>

namespace {

struct StillMap : EconomyMap {
    void SetUp() override {
        EconomyMap::SetUp();
        // A returning player's map: a new player's points at level 1 with a bobbing arrow.
        store().setInt("Tutorial1", 1);
        store().setInt("Level1Stars", 2);
    }
    // Frames until the map has settled (its opening done); false if it never does.
    bool settle() {
        for (int i = 0; i < 600; ++i) {
            frames(1);
            if (engine.activity().still()) return true;
        }
        return false;
    }
    double now() { return engine.time().time(); }
    platform::Object& lifeTimer() { return *find("TopBar/LifeTimer"); }
};

TEST_F(StillMap, WithFullLivesNothingIsEverDueAndItsFramesStepNoPhysics) {
    open();
    ASSERT_TRUE(settle());
    EXPECT_EQ(engine.activity().nextTimer, std::numeric_limits<double>::infinity());
    frames(2);
    const std::uint64_t simulated = engine.physics().stepsRun();
    frames(30);
    EXPECT_EQ(engine.physics().stepsRun(), simulated) << "nothing moves: nothing to simulate";
    EXPECT_GT(engine.physics().stepsSkipped(), 0u);
    // An hour handed over at once changes nothing shown, and the map stays still after it.
    engine.passIdle(3600);
    frames(1);
    EXPECT_TRUE(engine.activity().still());
    EXPECT_EQ(text("TopBar/LifeTimer"), "FULL");
}

TEST_F(StillMap, ARunningCountdownIsDueAtItsNextSecondAndCountsTheTimeSlept) {
    store().setInt("Lifes", 4);
    store().setFloat("RestLifeTimer", 600.5f);
    store().setString("DateOfExit", kStart.toText());
    open();
    ASSERT_TRUE(settle()) << "a countdown alone leaves the map still between its seconds";
    for (int second = 0; second < 3; ++second) {
        const std::string shown = text("TopBar/LifeTimer");
        const double due = engine.activity().nextTimer;
        ASSERT_GT(due, now());
        ASSERT_LE(due, now() + 1);
        // A window sleeps till just past it, then runs one frame.
        engine.passIdle(due + 0.001 - now() - engine.config().frameTime);
        frames(1);
        EXPECT_NE(text("TopBar/LifeTimer"), shown) << "second " << second;
        EXPECT_TRUE(engine.changeForeseen(lifeTimer())) << "the change was announced";
        EXPECT_TRUE(engine.activity().still());
    }
    // Five minutes slept are five minutes off the countdown, as on the wall clock.
    const float before = InitScript::RestLifeTimer;
    engine.passIdle(300);
    frames(1);
    EXPECT_NEAR(InitScript::RestLifeTimer, before - 300 - engine.config().frameTime, 1e-3);
    // A sleep past the countdown's end credits the life in the frame after it.
    engine.passIdle(double(InitScript::RestLifeTimer));
    frames(1);
    EXPECT_EQ(store().getInt("Lifes"), 5);
    EXPECT_EQ(text("TopBar/LifeTimer"), "FULL");
}

// A collected day counts down to the next on the map's daily button by the clock's seconds.
TEST_F(StillMap, TheDailyCountdownIsDueAtTheClocksNextSecond) {
    platform::Engine* e = &engine;  // the test object goes before the engine: the clock must not need it
    engine.setClock(std::make_unique<platform::FollowingClock>(kStart, [e] { return e->time().time() + 0.25; }));
    store().setInt("Level3Stars", 1);
    store().setInt("FirstLoginApp", 1);
    store().setInt("GetReward", 1);
    store().setString("TimeNextDay", kStart.addDays(1).toText());
    store().setString("DailyOpenedFor", kStart.toText());
    open();
    ASSERT_FALSE(shown("DailyReward"));
    ASSERT_TRUE(settle());
    const std::string shownBefore = text("TopBar/DailyButton/Remain");
    const double due = engine.activity().nextTimer;
    // The clock's seconds turn where the game's time plus a quarter is whole.
    EXPECT_NEAR(due + 0.25, std::ceil(now() + 0.25), 1e-6);
    engine.passIdle(due + 0.001 - now() - engine.config().frameTime);
    frames(1);
    EXPECT_NE(text("TopBar/DailyButton/Remain"), shownBefore);
    EXPECT_TRUE(engine.changeForeseen(*find("TopBar/DailyButton/Remain")));
    EXPECT_TRUE(engine.activity().still());
}

} // namespace
