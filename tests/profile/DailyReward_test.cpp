// The daily reward on the map: its start once the third level has a star, a day collected and the
// next one due 24 hours later, the nine-day cycle and its wrap, a missed day, the doubling video,
// and the clock set either way.
#include "economyMap.h"

#include "content/economyContent.h"
#include "platform/adverts.h"
#include "profile/AdsEvents.h"
#include "profile/DailyReward.h"

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

namespace {

struct Daily : EconomyMap {
    void unlock() { store().setInt("Level3Stars", 1); }
    DailyReward& daily() { return *DailyReward::instance; }
    int gems() { return store().getInt("Gems"); }
    void step() { frames(2); }  // the reward reads the clock every frame
    int ticks() {
        int n = 0;
        for (DailyDetail* card : platform::live(daily().dailyDetails)) n += card->ticked() ? 1 : 0;
        return n;
    }
    void collect() { daily().OnDailyRewardPressed(); }
};

TEST_F(Daily, LockedUntilTheThirdLevelHasAStar) {
    store().setInt("OpenLevel", 5);
    store().setInt("Level3Stars", 0);
    open();
    EXPECT_FALSE(shown("DailyReward"));
    EXPECT_EQ(text("DailyReward/UpdateTime"), "WIN LEVEL 3 TO UNLOCK");
    collect();
    EXPECT_EQ(gems(), 0);
    // Replaying an earlier level (the level last chosen below 3) does not lock it again.
    store().setInt("OpenLevel", 1);
    unlock();
    open();
    EXPECT_TRUE(shown("DailyReward")) << "it opens by itself the first time";
}

TEST_F(Daily, TheFirstDayIsDueAtOnceAndTheNextOneADayAfterItsCollection) {
    unlock();
    open();
    ASSERT_TRUE(shown("DailyReward"));
    EXPECT_EQ(store().getString("TimeNextDay"), store().getString("TimeGetReward"));
    EXPECT_EQ(text("DailyReward/UpdateTime"), " DAILY BONUS READY! ");
    EXPECT_EQ(text("TopBar/DailyButton/Remain"), "READY");
    collect();
    EXPECT_EQ(gems(), content::kDailyGems[0]);
    EXPECT_EQ(store().getInt("GetReward"), 1);
    EXPECT_EQ(store().getString("TimeNextDay"), kStart.addDays(1).toText());
    collect();
    EXPECT_EQ(gems(), content::kDailyGems[0]) << "once a day";
    // 20:15:29 the next day: a second to go; 20:15:30: the next day's reward is on offer.
    clock->set(kStart.addDays(1).addSeconds(-1));
    step();
    EXPECT_EQ(text("TopBar/DailyButton/Remain"), "00:00:01 ");
    EXPECT_EQ(daily().dayReward, 0);
    clock->advance(1);
    step();
    EXPECT_EQ(daily().dayReward, 1);
    EXPECT_EQ(store().getInt("DayReward"), 1);
    EXPECT_EQ(store().getInt("GetReward"), 0);
}

TEST_F(Daily, NineDaysWrapAndAMissedDayStaysOnOffer) {
    unlock();
    open();
    int paid = 0;
    for (int day = 0; day < 9; ++day) {
        EXPECT_EQ(daily().dayReward, day);
        collect();
        paid += content::kDailyGems[day];
        EXPECT_EQ(ticks(), day + 1);
        clock->advance(86400);
        step();
    }
    EXPECT_EQ(gems(), paid);
    EXPECT_EQ(daily().dayReward, 0) << "after the ninth day the cycle starts again";
    EXPECT_EQ(ticks(), 0);
    // Three days without collecting: the same day waits, however long.
    clock->advance(3 * 86400);
    step();
    EXPECT_EQ(daily().dayReward, 0);
    collect();
    EXPECT_EQ(gems(), paid + content::kDailyGems[0]);
}

TEST_F(Daily, AClockSetBackNeverGivesASecondRewardAndForwardGivesOneDay) {
    unlock();
    open();
    collect();
    const int afterFirst = gems();
    // Set back a day and more: the next day is further away, nothing is paid again.
    clock->advance(-30 * 3600);
    step();
    collect();
    EXPECT_EQ(gems(), afterFirst);
    EXPECT_EQ(text("TopBar/DailyButton/Remain"), "54:00:00 ") << "whole hours: the wait is more than a day";
    // A week forward: the next day is due once, not seven.
    clock->advance(30 * 3600 + 7 * 86400);
    step();
    EXPECT_EQ(daily().dayReward, 1);
    collect();
    step();
    EXPECT_EQ(daily().dayReward, 1);
    EXPECT_EQ(gems(), afterFirst + content::kDailyGems[1]);
    // The map opened again the same day: still collected, still the same day.
    open();
    EXPECT_EQ(daily().dayReward, 1);
    EXPECT_TRUE(daily().pressCollect);
    EXPECT_EQ(ticks(), 2);
}

TEST_F(Daily, TheDoublingVideoPaysTwiceOrOnceMoreAfterACollection) {
    unlock();
    open();
    advance(3);  // the window's opening has run: the video is offered
    EXPECT_TRUE(shown("DailyReward/CollectDouble"));
    struct Case {
        bool collectedFirst;
        int day;
    };
    int before = 0;
    for (Case c : {Case{false, 0}, Case{true, 1}}) {
        ASSERT_EQ(daily().dayReward, c.day);
        const int reward = content::kDailyGems[c.day];
        if (c.collectedFirst) collect();
        daily().OnDailyDoubleRewardPressed();
        ASSERT_TRUE(shown("Advertisement"));
        advance(engine.adverts().seconds + 0.1);
        EXPECT_EQ(gems() - before, 2 * reward) << "twice the day's, in all";
        EXPECT_EQ(store().getInt("GetRewardDouble"), 1);
        EXPECT_EQ(AdsEvents::THIS->currentReward, RewardedAdsType::None);
        daily().OnDailyDoubleRewardPressed();
        EXPECT_EQ(AdsEvents::THIS->currentReward, RewardedAdsType::None) << "one doubling a day";
        engine.findPath("Canvas/Advertisement/Close")->get<platform::Button>()->onClick.raise();
        frames(1);
        before = gems();
        clock->advance(86400);
        step();
    }
}

TEST_F(Daily, ADoublingVideoClosedEarlyPaysNothing) {
    unlock();
    open();
    advance(3);
    daily().OnDailyDoubleRewardPressed();
    advance(1);
    engine.findPath("Canvas/Advertisement/Close")->get<platform::Button>()->onClick.raise();
    advance(5);
    EXPECT_EQ(gems(), 0);
    EXPECT_FALSE(daily().pressCollectDouble);
    collect();
    EXPECT_EQ(gems(), content::kDailyGems[0]) << "the day is still there to collect";
}

// A window sleeps while nothing moves, until the next thing due or a touch. The line a collection
// shows has to go by itself, and the doubling video has to count down and pay, with no touch.
TEST_F(Daily, WithoutATouchTheCollectedLineGoesAndTheDoublingVideoCountsDownAndPays) {
    unlock();
    open();
    advance(3);
    // Frames as such a window runs them for `seconds` of game time, sleeping whenever the engine is
    // still; the texts shown at `path` in turn. Stops where it would sleep till a touch.
    auto runSleeping = [this](double seconds, const std::string& path) {
        std::vector<std::string> seen;
        const double end = engine.time().time() + seconds;
        while (engine.time().time() < end) {
            frames(1);
            if (seen.empty() || seen.back() != text(path)) seen.push_back(text(path));
            const platform::Engine::Activity a = engine.activity();
            if (!a.still()) continue;
            if (a.nextTimer == std::numeric_limits<double>::infinity()) break;
            engine.passIdle(std::max(0.0, a.nextTimer + 0.001 - engine.time().time() - engine.config().frameTime));
        }
        return seen;
    };
    collect();
    ASSERT_TRUE(shown("Notice"));
    runSleeping(5, "Notice/Line");
    EXPECT_FALSE(shown("Notice")) << "the line stayed up until a touch";

    daily().OnDailyDoubleRewardPressed();
    ASSERT_TRUE(shown("Advertisement"));
    const std::vector<std::string> counted = runSleeping(engine.adverts().seconds + 1, "Advertisement/Countdown");
    EXPECT_EQ(counted, (std::vector<std::string>{"3", "2", "1", ""}));
    EXPECT_EQ(gems(), 2 * content::kDailyGems[0]) << "the video paid";
}

} // namespace

namespace {

std::string sprite(EconomyMap& map, const std::string& path) {
    platform::Object* o = map.find(path);
    auto* image = o ? o->get<platform::ImageWidget>() : nullptr;
    return image ? image->sprite : "<none>";
}

// Each new day's reward opens its window by itself on the first map visit after it came due, once;
// the daily button carries a mark while a reward waits, and spent buttons turn grey.
TEST_F(Daily, ANewDayOpensTheWindowOnceAndMarksTheButtonWhileARewardWaits) {
    unlock();
    open();
    ASSERT_TRUE(shown("DailyReward"));
    step();
    EXPECT_TRUE(shown("TopBar/DailyButton/Badge"));
    collect();
    step();
    EXPECT_EQ(text("Notice/Line"), "Collected " + std::to_string(content::kDailyGems[0]) + " gems");
    const platform::Rect line = find("Notice")->get<platform::Widget>()->screenRect();
    const platform::Rect panel = find("DailyReward/Panel")->get<platform::Widget>()->screenRect();
    EXPECT_LT(line.y + line.height, panel.y) << "the line stands below the window, clear of its buttons";
    EXPECT_FALSE(shown("TopBar/DailyButton/Badge"));
    EXPECT_EQ(sprite(*this, "DailyReward/Collect"), "buttonGrey");
    EXPECT_EQ(sprite(*this, "DailyReward/CollectDouble"), "buttonOrange") << "the video can still double it";

    open();
    EXPECT_FALSE(shown("DailyReward")) << "the same day: no second opening";
    clock->set(kStart.addDays(1));
    open();
    EXPECT_TRUE(shown("DailyReward")) << "the next day's first visit";
    EXPECT_EQ(sprite(*this, "DailyReward/Collect"), "button");
    step();
    EXPECT_TRUE(shown("TopBar/DailyButton/Badge"));
    open();
    EXPECT_FALSE(shown("DailyReward")) << "left uncollected, it opens once a day, not on every visit";
    EXPECT_TRUE(shown("TopBar/DailyButton/Badge")) << "the mark still says a reward waits";
}

} // namespace
