// The shops and the other windows every scene can show: lives and boosts bought with enough and
// too few gems, the rewarded-video buttons, the win window's way through the bonus stage, the
// loading window, the rating request and the best-score line.
#include "menuLevel.h"

#include "content/economyContent.h"
#include "content/shopContent.h"
#include "content/widgets.h"
#include "level/LevelData.h"
#include "play/GamePlay.h"
#include "play/LevelBonusManager.h"
#include "play/mainscript.h"
#include "platform/adverts.h"
#include "platform/store.h"
#include "platform/storePage.h"
#include "platform/widget.h"
#include "profile/AdsEvents.h"
#include "profile/InitScript.h"
#include "services/Windows.h"
#include "tools/PlayDriver.h"
#include "ui/AnimationManager.h"
#include "ui/BoostShop.h"
#include "ui/LoadLevelManager.h"
#include "ui/Offlineleadboard.h"
#include "ui/RateUs.h"

namespace {

// Tests either call a window's AnimationManager directly or tap its buttons, then compare the
// stored counts with the text on the canvas. Windows are found by path even while hidden, so a
// controller can be used before its window opens.
struct Shops : MenuLevel {
    platform::Object& window(const char* name) { return *engine.findPath(std::string("Canvas/") + name); }
    AnimationManager& controller(const char* name) { return *window(name).get<AnimationManager>(); }
    std::string text(const std::string& path) { return engine.findPath("Canvas/" + path)->get<platform::Text>()->text; }
    int gems() { return engine.store().getInt("Gems"); }
    int lives() { return engine.store().getInt("Lifes"); }
    // A boost's stock is stored under the name of its type, so that name is also the key in the
    // store.
    int stock(BoostType t) { return engine.store().getInt(std::string(boostTypeName(t))); }
};

TEST_F(Shops, ALifeIsBoughtForItsPriceOrTheGemShopOpens) {
    struct Case {
        int gems;
        bool bought;
    };
    // The two cases sit on either side of the price. Exactly enough leaves 0 gems and 4 lives and
    // closes the shop; one gem less changes neither count and opens the gem shop.
    for (Case c : {Case{content::kLifePrice, true}, Case{content::kLifePrice - 1, false}}) {
        engine.store().setInt("Gems", c.gems);
        engine.store().setInt("Lifes", 3);
        // Closed at the start of each round, so a gem shop opened by one case can't satisfy or
        // upset the next.
        window("GemsShop").setActive(false);
        controller("LiveShop").BuyLifeShop();
        ASSERT_TRUE(shown("LiveShop"));
        frames(2);
        EXPECT_EQ(text("LiveShop/Lifes"), "3");
        ASSERT_TRUE(driver.tap("LiveShop/BuyLife"));
        EXPECT_EQ(lives(), c.bought ? 4 : 3) << c.gems;
        EXPECT_EQ(gems(), c.bought ? 0 : c.gems);
        EXPECT_EQ(shown("LiveShop"), !c.bought);
        EXPECT_EQ(shown("GemsShop"), !c.bought);
        if (!c.bought) {
            // Both windows are open at this point, so only the top one shows which of them the
            // player faces.
            EXPECT_EQ(windows::top(engine), &window("GemsShop")) << "the gem shop opens over the life shop";
        }
    }
}

TEST_F(Shops, TheLifeShopStaysShutAtFullLivesAndSaysSo) {
    // At the cap there is nothing to sell, so the request produces a notice in place of the
    // window.
    engine.store().setInt("Lifes", InitScript::CapOfLife);
    controller("LiveShop").BuyLifeShop();
    EXPECT_FALSE(shown("LiveShop"));
    EXPECT_TRUE(shown("Notice"));
    EXPECT_EQ(text("Notice/Line"), "Lives are full");
    advance(3);
    EXPECT_FALSE(shown("Notice")) << "the line goes by itself";
}

TEST_F(Shops, TheBoostShopPausesTheLevelAndSellsOneBoostThatIsUsedAtOnce) {
    BoostShop& shop = *window("BoostShop").get<BoostShop>();
    // Read from the shop itself, so a change of price doesn't break the test; only the boundary at
    // one gem less matters.
    const int price = shop.priceOf(BoostType::ColorBallBoost);
    // Too few gems: the gem shop, nothing spent, the level still paused under the shop.
    engine.store().setInt("Gems", price - 1);
    controller("PanelPauseMenu").OpenBoostShop(BoostType::ColorBallBoost);
    ASSERT_TRUE(shown("BoostShop"));
    EXPECT_EQ(text("BoostShop/Title"), "RAINBOW BUBBLE");
    EXPECT_EQ(text("BoostShop/Buy/Price"), std::to_string(price));
    ASSERT_TRUE(driver.tap("BoostShop/Buy"));
    EXPECT_TRUE(shown("GemsShop"));
    EXPECT_EQ(gems(), price - 1);
    EXPECT_EQ(stock(BoostType::ColorBallBoost), 0);
    ASSERT_TRUE(driver.tap("GemsShop/Close"));
    // The frames give a mistaken resume time to show after the gem shop closes, while the boost
    // shop is still open beneath it.
    frames(30);
    EXPECT_EQ(GamePlay::GameStatus(), GameState::Pause) << "the boost shop keeps the level paused";

    engine.store().setInt("Gems", price);
    // The shop stayed open through the failed purchase, so the same button is tapped again, now
    // with exactly the price in gems.
    ASSERT_TRUE(driver.tap("BoostShop/Buy"));
    EXPECT_EQ(gems(), 0);
    // The stock is 0 before and after, so the purchase is proved by the spent gems and by the
    // boost being set both on the level and in InitScript.
    EXPECT_EQ(stock(BoostType::ColorBallBoost), 0) << "bought and used at once";
    EXPECT_EQ(text("Notice/Line"), "Bought 1 rainbow bubble: it is your next shot");
    ASSERT_NE(mainscript::Instance, nullptr);
    EXPECT_EQ(mainscript::Instance->boostType, BoostType::ColorBallBoost);
    EXPECT_EQ(InitScript::Instance->ActiveBoost, BoostType::ColorBallBoost);
    EXPECT_FALSE(shown("BoostShop"));
    advance(1);
    EXPECT_EQ(GamePlay::GameStatus(), GameState::Playing);
}

TEST_F(Shops, RewardedVideoButtonsNameWhatTheyPayForAndCloseTheShops) {
    // With no video loaded nothing is shown, and the purpose each button set is left for the next.
    engine.adverts().mobileNetworkReady = false;
    ASSERT_NE(AdsEvents::THIS, nullptr);
    // Each button overwrites currentReward, so it is copied here straight after every press and
    // the whole order is compared at the end.
    std::vector<RewardedAdsType> asked;
    // Below the cap, since the life shop refuses to open at full lives.
    engine.store().setInt("Lifes", 2);
    controller("LiveShop").BuyLifeShop();
    controller("LiveShop").ShowAds();
    asked.push_back(AdsEvents::THIS->currentReward);
    EXPECT_FALSE(shown("LiveShop"));
    controller("GemsShop").BuyGems();
    controller("GemsShop").ShowAds();
    asked.push_back(AdsEvents::THIS->currentReward);
    EXPECT_FALSE(shown("GemsShop"));
    AnimationManager& offer = controller("MenuPreGameOver");
    // Opened by hand, as no level has been lost here. Unlike the shops it must stay open after its
    // video button, because the player still has the offer to settle.
    windows::showOnTop(offer.object());
    offer.ShowAds();
    asked.push_back(AdsEvents::THIS->currentReward);
    EXPECT_TRUE(shown("MenuPreGameOver")) << "the offer waits for the video's reward";
    offer.OnSecondChancePressed();
    asked.push_back(AdsEvents::THIS->currentReward);
    // Reset so that a second press would show: had it been accepted, the purpose would be
    // GetSecondChance again and not None.
    AdsEvents::THIS->currentReward = RewardedAdsType::None;
    offer.OnSecondChancePressed();
    EXPECT_EQ(AdsEvents::THIS->currentReward, RewardedAdsType::None) << "once per window";
    EXPECT_EQ(asked, (std::vector<RewardedAdsType>{RewardedAdsType::GetLifes, RewardedAdsType::GetGems,
                                                   RewardedAdsType::GetGoOn, RewardedAdsType::GetSecondChance}));
    EXPECT_FALSE(shown("Advertisement"));
}

TEST_F(Shops, TheStandInVideoCountsDownPaysAndCloses) {
    platform::Adverts& ads = engine.adverts();
    int rewarded = 0, closed = 0;
    // The handlers count into local variables by reference, so both subscriptions are ended below,
    // before those variables go.
    const platform::Subscription r = ads.rewarded.subscribe([&] { ++rewarded; });
    const platform::Subscription c = ads.closed.subscribe([&] { ++closed; });
    engine.store().setInt("Gems", 3);
    controller("GemsShop").BuyGems();
    ASSERT_TRUE(driver.tap("GemsShop/Image/Video"));
    EXPECT_FALSE(shown("GemsShop"));
    ASSERT_TRUE(shown("Advertisement"));
    EXPECT_EQ(windows::top(engine), nullptr) << "the video is not one of the game's windows";
    EXPECT_EQ(text("Advertisement/Countdown"), "3");
    EXPECT_TRUE(shown("Advertisement/Close")) << "it can be closed at any time";
    // Stops half a second short of the video's length, when nothing may be paid yet. The next 0.6
    // seconds pass the end, and the reward must come exactly once, taking the gems from 3 to 3
    // plus kRewardedGems.
    advance(ads.seconds - 0.5);
    EXPECT_EQ(rewarded, 0);
    EXPECT_EQ(gems(), 3);
    advance(0.6);
    EXPECT_EQ(rewarded, 1);
    EXPECT_EQ(gems(), 3 + content::kRewardedGems);
    EXPECT_EQ(text("Notice/Line"), "Reward earned: +" + std::to_string(content::kRewardedGems) + " gems");
    // Later children of the canvas are drawn over earlier ones, so being last puts the notice in
    // front of the video.
    EXPECT_EQ(engine.findPath("Canvas")->children().back()->name(), "Notice") << "over the video";
    ASSERT_TRUE(driver.tap("Advertisement/Close"));
    EXPECT_EQ(closed, 1);
    // A closed video is removed from the canvas altogether, where the game's own windows are only
    // hidden.
    EXPECT_EQ(engine.findPath("Canvas/Advertisement"), nullptr);
    ads.rewarded.unsubscribe(r);
    ads.closed.unsubscribe(c);

    // With no video ready, the shops show no video button and nothing opens.
    ads.mobileNetworkReady = false;
    engine.store().setInt("Lifes", 1);
    controller("LiveShop").BuyLifeShop();
    EXPECT_FALSE(shown("LiveShop/Image/Video"));
    controller("LiveShop").ShowAds();
    EXPECT_EQ(engine.findPath("Canvas/Advertisement"), nullptr);
    ads.mobileNetworkReady = true;
}

// A video covers the level: the keys neither shoot, turn nor swap under it.
TEST_F(Shops, TheLevelsKeysDoNothingUnderAVideo) {
    controller("GemsShop").BuyGems();
    ASSERT_TRUE(driver.tap("GemsShop/Image/Video"));
    ASSERT_TRUE(shown("Advertisement"));
    // The moves left are noted before the keys, so a shot would show twice: in this count and in
    // the driver's list of shots.
    const float moves = LevelData::limitAmountDisplay;
    for (const char* key : {"left", "tab", "space", "return"}) ASSERT_TRUE(driver.key(key, 0.2));
    EXPECT_TRUE(shown("Advertisement"));
    EXPECT_FLOAT_EQ(LevelData::limitAmountDisplay, moves) << "a shot was fired under the video";
    EXPECT_EQ(driver.shots().size(), 0u);
}

TEST_F(Shops, TheWinWindowGoesThroughAnUncollectedBonusStageFirst) {
    struct Case {
        int level;
        const char* scene;
        bool bonus;
    };
    // Level 14 has a bonus stage still to collect and level 13 has none. With 14 the bonus window
    // comes first whichever scene was asked for; with 13 the scene loads directly.
    for (Case c : {Case{14, "game", true}, Case{14, "map", true}, Case{13, "game", false}}) {
        // Every round starts from a fresh level, because the previous one may have left windows
        // open or loaded another scene.
        ASSERT_TRUE(driver.openLevel(kTestLevel));
        LevelBonusManager::currentLevel = c.level;
        // This flag is static and outlives the level, and the first case sets it, so it has to be
        // cleared for the next.
        LevelBonusManager::reload = false;
        const platform::Ref<mainscript> before = platform::ref(mainscript::Instance);
        AnimationManager& complete = window("MenuComplete").getOrAdd<AnimationManager>();
        windows::showOnTop(complete.object());
        complete.OnCompleteScenePressed(c.scene);
        EXPECT_EQ(shown("MenuBonus"), c.bonus) << c.level << " " << c.scene;
        // Only the first case gives true: 14 with "map" has the bonus but no replay, and 13 with
        // "game" has no bonus. The std::string makes this a comparison of text, not of pointers.
        EXPECT_EQ(LevelBonusManager::reload, c.bonus && std::string(c.scene) == "game");
        if (!c.bonus) {
            advance(0.2);
            EXPECT_FALSE(before) << "the level was loaded again";
            continue;
        }
        EXPECT_FALSE(shown("MenuComplete"));
    }
}

TEST_F(Shops, TheLoadingWindowFollowsTheLoadToItsEnd) {
    const platform::Ref<mainscript> before = platform::ref(mainscript::Instance);
    platform::Object& loading = window("LoadLevelAsync");
    const platform::Ref<platform::ImageWidget> bar =
        platform::ref(*loading.find("FillBarBackMask/FillBar")->get<platform::ImageWidget>());
    // Starts half full so that the check for 0 proves showing the window resets the bar. Showing
    // it is also what starts the load.
    bar->fillAmount = 0.5f;
    windows::showOnTop(loading);
    EXPECT_EQ(bar->fillAmount, 0);
    float last = 0;
    // The bar belongs to the old scene, so the reference turns false when the new level replaces
    // it and ends the loop. Until then the fill may only stay or grow, and the last value seen is
    // kept for the check below.
    while (bar) {
        EXPECT_GE(bar->fillAmount, last);
        last = bar->fillAmount;
        frames(1);
    }
    EXPECT_GT(last, 0) << "the bar moved before the level came";
    EXPECT_FALSE(before);
    EXPECT_NE(mainscript::Instance, nullptr);

    // A scene button goes through the loading manager, which shows the same window.
    const platform::Ref<mainscript> second = platform::ref(mainscript::Instance);
    auto& button = engine.create("SceneButton").add<SceneLoadScript>();
    button.sceneName = "game";
    button.OnPress();
    frames(1);
    EXPECT_TRUE(shown("LoadLevelAsync"));
    EXPECT_TRUE(LoadLevelManager::instance->isLoading());
    advance(0.2);
    EXPECT_FALSE(second);
    // Checked before the quit button is pressed, so the request that follows can only be its
    // doing.
    EXPECT_FALSE(engine.quitRequested());
    engine.create("QuitButton").add<QuitScript>().OnPress();
    EXPECT_TRUE(engine.quitRequested());
}

TEST(StorePage, TheAddressIsOneArgumentWhateverItHolds) {
    const std::string address = "https://store.example/app?id=1 & rm -rf ~; \"x\" $(echo)";
    // The command is a list of arguments, not one line of text. Spaces, quotes and shell signs
    // must all arrive unchanged in the second element, neither split nor escaped.
    EXPECT_EQ(platform::storePageCommand(address), (std::vector<std::string>{"xdg-open", address}));
}

struct Rating : testsupport::HeadlessEngine {
    // The rating request as the map carries it, in a scene of its own.
    RateUs& build() {
        platform::Object& canvas = engine.create("Canvas");
        canvas.add<platform::Canvas>();
        content::buildMapWindows(canvas);
        // This frame lets the new windows start, and the request decides then whether to appear.
        // The level counter and the stored rating must therefore be set before build() is called.
        engine.frames(1);
        return *canvas.find("RateUs")->get<RateUs>();
    }
};

TEST_F(Rating, TheRequestComesAfterFiveLevelsUntilThePlayerRates) {
    std::vector<std::vector<std::string>> opened;
    // Replaces the launcher with one that records the command and reports success, so the test
    // opens no browser.
    RateUs::opener = [&](const std::vector<std::string>& argv) {
        opened.push_back(argv);
        return true;
    };
    AnimationManager::countRateUs = 5;
    int levelStarts = 0;
    RateUs& rate = build();
    rate.openLevelStart = [&] { ++levelStarts; };
    // The panel is a child of the object that carries RateUs, so hiding it leaves the component
    // itself active.
    platform::Object& panel = *rate.object().child(0);
    EXPECT_TRUE(panel.activeSelf());
    // Showing the request starts the count over, so another five levels have to pass before the
    // next one.
    EXPECT_EQ(AnimationManager::countRateUs, 0);

    // Answer 0 declines: the panel closes, no page is opened and nothing is stored, which leaves
    // the player open to being asked later.
    rate.OnRateUsPressed(0);
    EXPECT_FALSE(panel.activeSelf());
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(engine.store().getInt("RateUs"), 0);

    // Put back by hand, because the first answer closed it and the other answer needs testing too.
    panel.setActive(true);
    rate.OnRateUsPressed(1);
    EXPECT_EQ(engine.store().getInt("RateUs"), 1);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], platform::storePageCommand(rate.storeAddress));
    EXPECT_EQ(levelStarts, 2) << "either answer goes on to the level-start window";
}

TEST_F(Rating, APlayerWhoRatedIsNotAskedAgain) {
    engine.store().setInt("RateUs", 1);
    // Well past the five levels needed, so the stored rating is the only thing left that can keep
    // the panel closed.
    AnimationManager::countRateUs = 9;
    RateUs& rate = build();
    EXPECT_FALSE(rate.object().child(0)->activeSelf());
}

TEST_F(Rating, TheBestScoreLineShowsTheChosenLevelsScoreWhileShown) {
    engine.store().setInt("OpenLevel", 12);
    // Scores are stored under "Score" followed by the level number, so an OpenLevel of 12 leads to
    // Score12 and its 4321.
    engine.store().setInt("Score12", 4321);
    platform::Object& canvas = engine.create("Canvas");
    canvas.add<platform::Canvas>();
    platform::Object& board = content::ui::group(canvas, "Board", {});
    // Hidden before the component is added, so that switching the board on below is the moment at
    // which it is first shown.
    board.setActive(false);
    platform::Object& slot = content::ui::group(board, "Slot", {});
    // Starts empty, so the score can only have been written by showing the board. Hiding it must
    // empty the line again.
    platform::Text& score = content::ui::text(slot, "Score", "", {}, 20);
    board.add<Offlineleadboard>();
    board.setActive(true);
    EXPECT_EQ(score.text, "4321");
    board.setActive(false);
    EXPECT_EQ(score.text, "");
}

} // namespace
