// The boost buttons of the play screen and the booster panel: a boost used from the stock, packs
// bought with enough and too few gems, the single purchase, and a bought boost fired as itself.
#include "ui/menuLevel.h"

#include "play/GamePlay.h"
#include "play/mainscript.h"
#include "profile/BoosterPanel.h"
#include "profile/InitScript.h"
#include "level/LevelData.h"
#include "platform/widget.h"
#include "services/Windows.h"

namespace {

// Follows a boost from the store to the launcher by three ways: tapped from stock, bought in a
// pack and tapped later, or bought singly and loaded at once. Each test writes gems and stock,
// works a boost button or the panel, then reads the store back. Where a boost is loaded,
// mainscript's boostType holds it until a shot fires it. The panel sells the boost it was last
// opened for, so ShowBooster, or a tap on a button with no stock, comes before a purchase.
struct Boosters : MenuLevel {
    BoosterPanel& panel() { return *engine.findPath("Canvas/BoosterPanel")->get<BoosterPanel>(); }
    // The path leaves out the Canvas root, which text() adds; the same boost name is the store key
    // in stock() and set().
    std::string button(BoostType t) { return "Boosts/" + std::string(boostTypeName(t)) + "Button"; }
    int gems() { return engine.store().getInt("Gems"); }
    int stock(BoostType t) { return engine.store().getInt(std::string(boostTypeName(t))); }
    void set(int gemCount, BoostType t, int stockCount) {
        engine.store().setInt("Gems", gemCount);
        engine.store().setInt(std::string(boostTypeName(t)), stockCount);
    }
    std::string text(const std::string& path) { return engine.findPath("Canvas/" + path)->get<platform::Text>()->text; }
};

TEST_F(Boosters, AButtonUsesTheStockOrOffersPacks) {
    set(0, BoostType::ColorBallBoost, 2);
    ASSERT_TRUE(driver.tap(button(BoostType::ColorBallBoost)));
    EXPECT_EQ(stock(BoostType::ColorBallBoost), 1);
    EXPECT_FALSE(shown("BoosterPanel"));
    EXPECT_EQ(mainscript::Instance->boostType, BoostType::ColorBallBoost) << "loaded into the launcher";
    EXPECT_EQ(text(button(BoostType::ColorBallBoost) + "/Badge/ColorBallBoost"), "1");

    set(0, BoostType::BombBallBoost, 0);
    ASSERT_TRUE(driver.tap(button(BoostType::BombBallBoost)));
    ASSERT_TRUE(shown("BoosterPanel"));
    EXPECT_EQ(text("BoosterPanel/Title"), "BOMB BUBBLE");
    EXPECT_EQ(text("BoosterPanel/Description"), "POPS EVERY\nBUBBLE AROUND\nWHERE IT LANDS");
    // The boost loaded in the first half is still there, so opening the offer neither replaced nor
    // cleared it.
    EXPECT_EQ(mainscript::Instance->boostType, BoostType::ColorBallBoost) << "an offer loads nothing";
}

TEST_F(Boosters, PacksAreBoughtWithEnoughGemsAndTheGemPanelOpensWhenShort) {
    struct Case {
        int gems;
        int pack;
        int gemsAfter;
        int stockAfter;
        bool gemPanel;
    };
    // The differences are the prices: 54 for pack 3, 80 for pack 5, and 19 for pack 1 or 4. With
    // 79 gems pack 5 is one short, so gems and stock stay as they were and the gem shop opens; 80
    // is exactly enough and leaves 0.
    for (Case c : {Case{60, 3, 6, 3, false}, Case{79, 5, 79, 0, true}, Case{80, 5, 0, 5, false}, Case{19, 1, 0, 1, false},
                   Case{20, 4, 1, 4, false}}) {
        // The refused case leaves the gem shop open, which would fail the next case, where it must
        // stay hidden.
        engine.findPath("Canvas/GemsShop")->setActive(false);
        set(c.gems, BoostType::ColorBallBoost, 0);
        panel().ShowBooster(BoostType::ColorBallBoost);
        ASSERT_TRUE(shown("BoosterPanel"));
        panel().PurchaseBooster(c.pack);
        EXPECT_EQ(gems(), c.gemsAfter) << c.gems << " for " << c.pack;
        EXPECT_EQ(stock(BoostType::ColorBallBoost), c.stockAfter) << c.gems << " for " << c.pack;
        EXPECT_EQ(shown("GemsShop"), c.gemPanel);
        // A purchase says what it stocked; a refusal says nothing of the kind.
        EXPECT_EQ(shown("Notice"), !c.gemPanel);
        if (!c.gemPanel) {
            EXPECT_EQ(text("Notice/Line"), c.pack == 1 ? "Bought 1 rainbow bubble: tap the boost to use one"
                                                       : "Bought " + std::to_string(c.pack) + " rainbow bubbles: tap the boost to use one");
        }
        // Hidden by hand, or the line from the first purchase would still be up when the refused
        // one expects none.
        engine.findPath("Canvas/Notice")->setActive(false);
        EXPECT_TRUE(shown("BoosterPanel")) << "the panel stays for the next press";
        EXPECT_NE(mainscript::Instance->boostType, BoostType::ColorBallBoost) << "a pack is not used by buying it";
    }
}

TEST_F(Boosters, TheSinglePurchaseSpendsItsGemsAndUsesTheBoostAtOnce) {
    set(BoosterPanel::kSinglePrice, BoostType::ThunderHBallBoost, 0);
    panel().ShowBooster(BoostType::ThunderHBallBoost);
    panel().PurchaseBooster();
    EXPECT_EQ(gems(), 0);
    // The stock ends at 0 as it began, because the boost bought goes into the launcher; a pack
    // would have stayed in the store.
    EXPECT_EQ(stock(BoostType::ThunderHBallBoost), 0);
    EXPECT_EQ(mainscript::Instance->boostType, BoostType::ThunderHBallBoost);
    EXPECT_FALSE(shown("BoosterPanel"));
    // Too few gems: the gem shop, nothing bought.
    set(BoosterPanel::kSinglePrice - 1, BoostType::BombBallBoost, 0);
    panel().ShowBooster(BoostType::BombBallBoost);
    // One gem short, the purchase is refused whole: the gem shop opens and no boost is stocked.
    panel().PurchaseBooster();
    EXPECT_TRUE(shown("GemsShop"));
    EXPECT_EQ(stock(BoostType::BombBallBoost), 0);
}

TEST_F(Boosters, ABoughtBombFiresAsABomb) {
    set(BoosterPanel::Boost3, BoostType::BombBallBoost, 0);
    // With no stock this tap opens the panel, and the gems set above are the exact price of the
    // pack of three.
    ASSERT_TRUE(driver.tap(button(BoostType::BombBallBoost)));
    ASSERT_TRUE(driver.tap("BoosterPanel/Pack3"));
    // Buying a pack leaves the panel open, so it is closed before the boost button is tapped
    // again.
    ASSERT_TRUE(driver.tap("BoosterPanel/Close"));
    EXPECT_EQ(stock(BoostType::BombBallBoost), 3);
    // The same button now finds three in stock, so it loads one and leaves two.
    ASSERT_TRUE(driver.tap(button(BoostType::BombBallBoost)));
    EXPECT_EQ(stock(BoostType::BombBallBoost), 2);
    // Straight up into two rows of three colours: a plain bubble pops nothing there on its own.
    const tools::ShotRecord shot = driver.shoot(0);
    EXPECT_GE(shot.popped, 3) << "the bomb bursts what it meets";
    // The shot uses the boost up, so the launcher goes back to plain bubbles.
    EXPECT_EQ(mainscript::Instance->boostType, BoostType::None);
}

TEST_F(Boosters, TheButtonsDoNothingOutsidePlay) {
    set(0, BoostType::FiveBallsBoost, 1);
    const int moves = LevelData::limitAmountDisplay;
    GamePlay::SetGameStatus(GameState::Pause);
    // The tap itself still succeeds while paused; it is the press that has no effect, so stock and
    // moves are what to check.
    ASSERT_TRUE(driver.tap(button(BoostType::FiveBallsBoost)));
    EXPECT_EQ(stock(BoostType::FiveBallsBoost), 1);
    EXPECT_EQ(LevelData::limitAmountDisplay, moves);
    GamePlay::SetGameStatus(GameState::Playing);
    // The same tap with play resumed shows that the status alone held it back.
    ASSERT_TRUE(driver.tap(button(BoostType::FiveBallsBoost)));
    // This boost acts at once, adding five moves as it leaves the stock.
    EXPECT_EQ(LevelData::limitAmountDisplay, moves + 5);
    EXPECT_EQ(stock(BoostType::FiveBallsBoost), 0);
}

} // namespace
