// The map's own windows as a player reaches them: settings and information from their buttons, the
// rating request after five levels, the shops a level start opens, and the scene-changing actions.
#include "support/headless.h"

#include "content/content.h"
#include "map/AutoOpenWindowPlay.h"
#include "play/GamePlay.h"
#include "platform/store.h"
#include "platform/widget.h"
#include "services/Windows.h"
#include "tools/PlayDriver.h"
#include "ui/AnimationManager.h"
#include "ui/Counter.h"
#include "ui/RateUs.h"

#include <string>
#include <vector>

namespace {

// Opens the map through PlayDriver and works its windows by taps and keys, as a player would, then
// asks which window is on top and what the store holds. Lives, gems, scores and switch settings
// live in the store, so a case writes them there before the action that reads them. The rating
// counter, the opener and openApp are static and are set explicitly where a case depends on them.
// Closing a window takes time, so some cases advance the engine before asking for the top window
// again.
struct MapWindows : testsupport::HeadlessEngine {
    tools::PlayDriver driver{engine};
    // One entry for each command that RateUs asks to have run, as its list of arguments.
    std::vector<std::vector<std::string>> opened;
    void SetUp() override {
        engine.setLogQuiet(true);
        content::registerAll(engine, false);
        // Records the command in place of starting a program, so the rating case can check it
        // without opening a browser.
        RateUs::opener = [this](const std::vector<std::string>& argv) {
            opened.push_back(argv);
            return true;
        };
    }
    bool shown(const std::string& path) {
        platform::Object* w = engine.findPath("Canvas/" + path);
        return w && w->activeInHierarchy();
    }
    // Gives an empty string when no window is open, so the checks can compare names without
    // handling a null pointer.
    std::string top() {
        platform::Object* w = windows::top(engine);
        return w ? w->name() : "";
    }
};

// A video from the gem shop covers the map: the map's keys reach no level under it.
TEST_F(MapWindows, TheMapsKeysOpenNoLevelUnderAVideo) {
    driver.openMap();
    ASSERT_TRUE(driver.tap("TopBar/BuyGems"));
    ASSERT_TRUE(driver.tap("GemsShop/Image/Video"));
    ASSERT_TRUE(shown("Advertisement"));
    for (const char* key : {"right", "return", "return"}) ASSERT_TRUE(driver.key(key, 0));
    // The video does not count as a window for top(), so an empty name while it is showing means
    // that no window has opened beneath it.
    EXPECT_EQ(top(), "") << "a level's start window opened under the video";
    EXPECT_TRUE(shown("Advertisement"));
}

TEST_F(MapWindows, SettingsAndInfoOpenFromTheirButtonsAndTheSwitchesAreStored) {
    driver.openMap();
    ASSERT_TRUE(driver.tap("MapButtons/SettingsButton"));
    EXPECT_EQ(top(), "MenuSettings");
    EXPECT_NE(driver.reportJson().find("\"window\": \"MenuSettings\""), std::string::npos);
    ASSERT_TRUE(driver.tap("MenuSettings/SoundOff"));
    ASSERT_TRUE(driver.tap("MenuSettings/MusicOff"));
    // The fallback is 1, so reading 0 proves that the off value was stored. The last check of this
    // test uses a fallback of 0 for the same reason.
    EXPECT_EQ(engine.store().getFloat("Sound", 1), 0);
    EXPECT_EQ(engine.store().getFloat("Music", 1), 0);
    EXPECT_TRUE(shown("MenuSettings/SoundOff/Off"));
    ASSERT_TRUE(driver.tap("MenuSettings/Close"));
    engine.advance(0.5);
    EXPECT_EQ(top(), "");

    // The shade of an open window keeps the buttons under it from the finger.
    ASSERT_TRUE(driver.tap("MapButtons/InfoButton"));
    EXPECT_EQ(top(), "Info");
    // The tap itself reports success even though the shade takes it, so the check that counts is
    // that the settings stay hidden.
    ASSERT_TRUE(driver.tap("MapButtons/SettingsButton"));
    EXPECT_FALSE(shown("MenuSettings"));
    engine.back();
    engine.advance(0.5);
    EXPECT_EQ(top(), "") << "Escape closes the information panel";

    // Stored, the switches come back off in the next run.
    AutoOpenWindowPlay::openApp = false;
    driver.openMap();
    ASSERT_TRUE(driver.tap("MapButtons/SettingsButton"));
    EXPECT_TRUE(shown("MenuSettings/SoundOff/Off"));
    ASSERT_TRUE(driver.tap("MenuSettings/SoundOff"));
    EXPECT_EQ(engine.store().getFloat("Sound", 0), 1);
}

TEST_F(MapWindows, AfterFiveLevelStartsTheRatingRequestComesInsteadOfTheLevelStartWindow) {
    // Set before the map opens, because the choice between the rating request and the level start
    // window is made during the opening.
    AnimationManager::countRateUs = 5;
    driver.openMap();
    EXPECT_EQ(top(), "RatePanel");
    EXPECT_EQ(AnimationManager::countRateUs, 0);
    EXPECT_FALSE(shown("MenuPlay"));
    ASSERT_TRUE(driver.tap("RateUs/RatePanel/Rate"));
    EXPECT_EQ(engine.store().getInt("RateUs"), 1);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].front(), "xdg-open");
    EXPECT_EQ(top(), "MenuPlay") << "the answer goes on to the character's level";
    EXPECT_EQ(engine.store().getInt("OpenLevel"), 1);

    // Rated once, never asked again.
    AnimationManager::countRateUs = 9;
    // Nine is beyond the five starts that brought the request before, so it is the stored answer
    // that holds it back this time.
    driver.openMap();
    EXPECT_NE(top(), "RatePanel");
}

TEST_F(MapWindows, TheTopBarsBuyButtonsOpenTheShopsAndTheLifeShopOnlyBelowFullLives) {
    driver.openMap();
    ASSERT_TRUE(driver.tap("TopBar/BuyLifes"));
    EXPECT_EQ(top(), "") << "five lives: nothing to buy";
    ASSERT_TRUE(driver.tap("TopBar/BuyGems"));
    EXPECT_EQ(top(), "GemsShop");
    ASSERT_TRUE(driver.tap("GemsShop/Close"));
    engine.advance(0.5);
    // Four is one below the full five, the highest count at which the shop should still open.
    engine.store().setInt("Lifes", 4);
    ASSERT_TRUE(driver.tap("TopBar/BuyLifes"));
    EXPECT_EQ(top(), "LiveShop");
}

TEST_F(MapWindows, TheLevelStartWindowShowsTheGoalInWordsAndTheBestScore) {
    engine.store().setInt("Score1", 4321);
    driver.openMap();
    ASSERT_TRUE(driver.tap("Map/Level/1"));
    // The reference is kept across the closing of the window, so the last check sees the same
    // object with its text emptied.
    platform::Object& best = *engine.findPath("Canvas/MenuPlay/Best/Slot/Score");
    EXPECT_EQ(best.get<platform::Text>()->text, "4321");
    EXPECT_TRUE(shown("MenuPlay/Caption0"));
    // The expected words come from a Counter in the top bar, so the test holds whatever the
    // wording for this level's goal is.
    EXPECT_EQ(engine.findPath("Canvas/MenuPlay/Caption0")->get<platform::Text>()->text,
              engine.findPath("Canvas/TopBar/Lifes")->get<Counter>()->GetTarget());
    ASSERT_TRUE(driver.tap("MenuPlay/Close"));
    EXPECT_EQ(best.get<platform::Text>()->text, "");
}

TEST_F(MapWindows, PlayWithoutALifeOpensTheLifeShopOnTheMapAndItsGemShopWhenShort) {
    engine.store().setInt("Lauched", 1);
    engine.store().setInt("Lifes", 0);
    engine.store().setInt("Gems", 3);
    driver.openMap();
    ASSERT_TRUE(driver.tap("Map/Level/1"));
    ASSERT_TRUE(driver.tap("MenuPlay/Play"));
    EXPECT_EQ(engine.scene().name(), "map");
    EXPECT_EQ(top(), "LiveShop");
    // Three gems do not cover a life, so the tap leads on to the gem shop and leaves both lives
    // and gems as they were.
    ASSERT_TRUE(driver.tap("LiveShop/BuyLife"));
    EXPECT_EQ(top(), "GemsShop");
    EXPECT_EQ(engine.store().getInt("Lifes"), 0);
    EXPECT_EQ(engine.store().getInt("Gems"), 3);
}

TEST_F(MapWindows, TheSceneActionsGoWhereTheySay) {
    driver.openMap();
    AnimationManager& buttons = *engine.findPath("Canvas/MapButtons")->get<AnimationManager>();
    ASSERT_TRUE(driver.tap("TopBar/Levels"));
    EXPECT_EQ(top(), "LevelList");

    engine.store().setInt("OpenLevel", 2);
    buttons.L();
    engine.frames(2);
    EXPECT_EQ(engine.scene().name(), "game");
    EXPECT_FALSE(shown("LoadLevelAsync")) << "straight in, without the loading window";

    GamePlay::SetGameStatus(GameState::Tutorial);
    // The map's buttons belong to the scene that was left, so the pause menu's own
    // AnimationManager is looked up in the game scene.
    AnimationManager& pause = *engine.findPath("Canvas/PanelPauseMenu")->get<AnimationManager>();
    pause.PlayTutorial();
    EXPECT_EQ(GamePlay::GameStatus(), GameState::Playing);

    pause.OnReturnMainMenu();
    // The return takes several frames; the loop waits for the map for at most 60.
    for (int i = 0; i < 60 && engine.scene().name() != "map"; ++i) engine.frames(1);
    EXPECT_EQ(engine.scene().name(), "map");
}

} // namespace
