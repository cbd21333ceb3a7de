// The advert hook: what each watched rewarded video pays, a video closed early, a purpose left set
// from an earlier video, and the interstitial rules by status and level count.
#include "ui/menuLevel.h"

#include "content/economyContent.h"
#include "level/LevelData.h"
#include "play/GamePlay.h"
#include "play/LevelBonusManager.h"
#include "platform/adverts.h"
#include "platform/widget.h"
#include "profile/AdsEvents.h"
#include "profile/InitScript.h"
#include "services/Windows.h"
#include "ui/AnimationManager.h"

#include <functional>

namespace {

// Drives the advert hook through the press handlers of the shop, game-over and bonus windows, and
// reads the outcome from the store, the move counters and the screen. A request sets currentReward
// and starts a video; letting game time run past the video's length pays that purpose and clears
// it. Closing the advert window pays nothing, so the checks after a watched video come between
// watch() and closeVideo(). The purpose is one shared field, so one left over from an abandoned
// video is still there when the next video ends.
struct Adverts : MenuLevel {
    platform::Adverts& ads = engine.adverts();
    AdsEvents& hook() { return *AdsEvents::THIS; }
    platform::Store& store() { return engine.store(); }
    platform::Object& window(const char* name) { return *engine.findPath(std::string("Canvas/") + name); }
    AnimationManager& controller(const char* name) { return *window(name).get<AnimationManager>(); }
    // The extra tenth carries game time past the end of the video, so the payment does not hang on
    // a frame landing exactly on ads.seconds.
    void watch() { advance(ads.seconds + 0.1); }
    // Also called in rounds where no advert came up, hence the null check on the button.
    void closeVideo() {
        if (platform::Object* close = engine.findPath("Canvas/Advertisement/Close"))
            close->get<platform::Button>()->onClick.raise();
        frames(1);
    }
    // Stages a loss without playing one. The counted and the displayed moves are separate values,
    // so both are set, or the checks would start from a stale number.
    void lose(int movesLeft) {
        LevelData::limitAmount = LevelData::limitAmountDisplay = movesLeft;
        windows::showOnTop(window("MenuPreGameOver"));
        GamePlay::SetGameStatus(GameState::GameOver);
        frames(1);
    }
};

// The cases share one scene and run in order, so each ask sets the lives, gems or moves that its
// own check relies on.
TEST_F(Adverts, EachWatchedVideoPaysItsPurposeOnce) {
    struct Case {
        const char* name;
        std::function<void(Adverts&)> ask;
        std::function<void(Adverts&)> check;
    };
    const Case cases[] = {
        {"full lives",
         [](Adverts& t) {
             t.store().setInt("Lifes", 1);
             t.controller("LiveShop").BuyLifeShop();
             t.controller("LiveShop").ShowAds();
         },
         [](Adverts& t) {
             // The lives go from 1 to the cap: the video fills them up and does not add a fixed
             // number.
             EXPECT_EQ(t.store().getInt("Lifes"), InitScript::CapOfLife);
             EXPECT_FALSE(t.shown("LiveShop"));
         }},
        {"gems",
         [](Adverts& t) {
             t.store().setInt("Gems", 3);
             t.controller("GemsShop").BuyGems();
             t.controller("GemsShop").ShowAds();
         },
         [](Adverts& t) { EXPECT_EQ(t.store().getInt("Gems"), 3 + content::kRewardedGems); }},
        {"twelve more moves",
         [](Adverts& t) {
             t.lose(0);
             t.controller("MenuPreGameOver").ShowAds();
         },
         [](Adverts& t) {
             // Starting from 0, this fixes the amount but cannot tell adding twelve from setting
             // twelve.
             EXPECT_EQ(LevelData::limitAmountDisplay, 12);
             EXPECT_FALSE(t.shown("MenuPreGameOver"));
         }},
        {"the last chance from none", [](Adverts& t) {
             t.lose(0);
             t.controller("MenuPreGameOver").OnSecondChancePressed();
         },
         [](Adverts& t) {
             EXPECT_EQ(LevelData::limitAmountDisplay, 3);
             EXPECT_EQ(LevelData::limitAmount, 3);
             EXPECT_TRUE(GamePlay::Instance->secondChance);
             EXPECT_FALSE(t.shown("MenuPreGameOver"));
         }},
        {"the last chance sets three, not adds", [](Adverts& t) {
             // Two moves left tell the two readings apart: adding three would give 5, setting
             // gives 3.
             t.lose(2);
             // The case before has already taken the last chance in this scene, so the window's
             // flag is cleared to let this request start as a first one.
             t.controller("MenuPreGameOver").secondChance = false;
             t.controller("MenuPreGameOver").OnSecondChancePressed();
         },
         [](Adverts&) { EXPECT_EQ(LevelData::limitAmountDisplay, 3); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.ask(*this);
        ASSERT_TRUE(shown("Advertisement"));
        watch();
        c.check(*this);
        // The purpose is gone before the window closes; if it stayed, the next video would pay it
        // again.
        EXPECT_EQ(hook().currentReward, RewardedAdsType::None);
        closeVideo();
        // The grace after a continue runs out before the next case.
        advance(1);
    }
}

TEST_F(Adverts, TheBonusVideoPaysTwoOfItsBoostAndLeavesTheLevel) {
    LevelBonusManager* bonus = LevelBonusManager::instance;
    ASSERT_NE(bonus, nullptr);
    bonus->VisibleBonusScene(true);
    // The reward is one less than its BoostType value, so reward 0 stands for the enumerator of
    // value 1. The boost's name is also its key in the store.
    const std::string boost(boostTypeName(static_cast<BoostType>(bonus->reward + 1)));
    // The test does not choose the boost, so it compares the stock with what was there before.
    const int before = store().getInt(boost);
    bonus->OnGetRewardPressed();
    watch();
    EXPECT_EQ(store().getInt(boost), before + 2);
    EXPECT_EQ(hook().currentReward, RewardedAdsType::None);
    // The boosts are already in the store; going back to the map only takes more time, with no
    // press on the advert's close button.
    advance(3);
    EXPECT_EQ(engine.scene().name(), "map");
}

TEST_F(Adverts, AVideoClosedEarlyPaysNothingAndItsPurposeWaitsForTheNextOne) {
    lose(0);
    controller("MenuPreGameOver").ShowAds();
    advance(1);
    closeVideo();
    // A full video length passes after the close, so a countdown still running would have paid by
    // now.
    advance(ads.seconds);
    EXPECT_EQ(LevelData::limitAmountDisplay, 0);
    EXPECT_TRUE(shown("MenuPreGameOver"));
    EXPECT_EQ(hook().currentReward, RewardedAdsType::GetGoOn);
    // No video ready: asking shows nothing and the purpose stays.
    ads.mobileNetworkReady = false;
    controller("MenuPreGameOver").ShowAds();
    EXPECT_FALSE(shown("Advertisement"));
    ads.mobileNetworkReady = true;
    controller("MenuPreGameOver").ShowAds();
    watch();
    // Two requests before this one set the same purpose without paying, yet the moves go from 0 to
    // 12 and not to 24 or 36.
    EXPECT_EQ(LevelData::limitAmountDisplay, 12) << "paid once";
}

TEST_F(Adverts, APurposeLeftSetInALevelPaysNothingOnTheMap) {
    lose(0);
    controller("MenuPreGameOver").OnSecondChancePressed();
    advance(0.5);
    closeVideo();
    // Without a purpose left over here, the rest of the test would prove nothing.
    ASSERT_EQ(hook().currentReward, RewardedAdsType::GetSecondChance);
    engine.openScene("map");
    frames(3);
    ASSERT_EQ(AdsEvents::THIS, &hook()) << "one hook for the run";
    // A video watched there without a purpose of its own finds no level to give moves to.
    const int lives = store().getInt("Lifes");
    // Started on the adverts directly, because asking through a window would overwrite the purpose
    // left from the level.
    ASSERT_TRUE(ads.showRewardedVideo(engine, platform::Adverts::Service::MobileNetwork));
    watch();
    EXPECT_EQ(hook().currentReward, RewardedAdsType::None);
    EXPECT_EQ(store().getInt("Lifes"), lives);
    closeVideo();
    // The map's own videos pay their own purpose.
    store().setInt("Lifes", 0);
    controller("LiveShop").BuyLifeShop();
    controller("LiveShop").ShowAds();
    watch();
    EXPECT_EQ(store().getInt("Lifes"), InitScript::CapOfLife);
}

TEST_F(Adverts, InterstitialsFollowTheRulesOfTheirStatusAndLevelCount) {
    struct Case {
        const char* name;
        AdEvents rule;
        GameState state;
        // An interval of 3 gives 3, 6 and 9, the counts it divides; an interval of 0 gives none.
        std::vector<int> shownAt;  // levels played, of 1 to 9
    };
    const Case cases[] = {
        {"every third win", {GameState::Win, AdType::ServiceVideo, 3}, GameState::Win, {3, 6, 9}},
        {"every level lost", {GameState::GameOver, AdType::NetworkInterstitial, 1}, GameState::GameOver,
         {1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"no interval", {GameState::Win, AdType::ServiceVideo, 0}, GameState::Win, {}},
        {"another status", {GameState::Win, AdType::ServiceVideo, 3}, GameState::Pause, {}},
        {"the partner shows nothing", {GameState::Win, AdType::PartnerInterstitial, 1}, GameState::Win, {}},
    };
    for (const Case& c : cases) {
        // Replaces the whole rule list, so no other rule can add an advert to the count.
        hook().adsEvents = {c.rule};
        std::vector<int> seen;
        for (int played = 1; played <= 9; ++played) {
            LevelCounter::levelsCounted = played;
            const int before = ads.interstitialsShown;
            hook().CheckAdsEvents(c.state);
            // A win's advert waits for the way out of the level.
            hook().ShowAdvertDueAfterWin();
            if (ads.interstitialsShown > before) seen.push_back(played);
            // Clears the screen so that each count starts without the advert of the one before.
            closeVideo();
        }
        EXPECT_EQ(seen, c.shownAt) << c.name;
    }
}

TEST_F(Adverts, AnInterstitialPaysNothingAndGoesByItself) {
    // Interstitials and rewarded videos share the hook, so a gem purpose is planted to show that
    // an interstitial neither pays it nor uses it up.
    hook().currentReward = RewardedAdsType::GetGems;
    const int gems = store().getInt("Gems");
    hook().ShowAds();
    ASSERT_TRUE(shown("Advertisement"));
    advance(ads.seconds + 0.1);
    EXPECT_FALSE(shown("Advertisement"));
    EXPECT_EQ(store().getInt("Gems"), gems);
    EXPECT_EQ(hook().currentReward, RewardedAdsType::GetGems);
}

} // namespace
