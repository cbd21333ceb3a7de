// A play script that starts where the game does, on the map: a level chosen there, played to a
// win, and the way back, where the next level is open, the character on it and its window open.
#include "content/content.h"
#include "content/loadingContent.h"
#include "platform/engine.h"
#include "platform/store.h"
#include "tools/PlayDriver.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace {

// The README's script from the map: on the shipped level 1, one matching shot at each block of colour.
std::string fromMapScript() {
    std::ifstream file(std::string(BUBBLES_PLAY_SCRIPTS) + "/from-map.txt");
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Level 1 chosen on the map, as the README's script does, or from the Levels list: the way back
// is the same.
struct MapScriptWayIn : ::testing::TestWithParam<const char*> {};

TEST_P(MapScriptWayIn, TapsLevelOneWinsItAndComesBackToLevelTwo) {
    platform::Engine engine{platform::Engine::headless()};
    engine.setLogQuiet(true);
    content::registerAll(engine, false);
    std::string text = fromMapScript();
    ASSERT_FALSE(text.empty()) << "scripts/plays/from-map.txt";
    const std::string onTheMap = "tap Map/Level/1\n";
    ASSERT_NE(text.find(onTheMap), std::string::npos);
    text.replace(text.find(onTheMap), onTheMap.size(), GetParam());
    const tools::ScriptParse script = tools::parseScript(text);
    ASSERT_TRUE(script.error.empty()) << script.error;
    tools::PlayDriver driver(engine);
    driver.openMap();
    EXPECT_NE(driver.reportJson().find("\"map\": {\"lastUnlocked\": 1, \"character\": 1, \"startWindow\": null}"), std::string::npos);
    std::string error;
    ASSERT_TRUE(tools::runScript(driver, script.commands, error)) << error;
    const std::string report = driver.reportJson();
    // Won with stars (the bonus throws may reach the pots, so how many depends on them), the next
    // level still without.
    const int stars = engine.store().getInt("Level1Stars");
    EXPECT_GE(stars, 1);
    const std::string levels = "\"levels\": [" + std::to_string(stars) + ", 0, 0";
    for (const std::string& field : {std::string("\"scene\": \"map\""), std::string("\"status\": null"), levels, std::string("\"window\": \"MenuPlay\""),
                                     std::string("\"lives\": 5"), std::string("\"map\": {\"lastUnlocked\": 2, \"character\": 2, \"startWindow\": 2}")})
        EXPECT_NE(report.find(field), std::string::npos) << field << " in\n" << report;
}

INSTANTIATE_TEST_SUITE_P(WaysIn, MapScriptWayIn,
                         ::testing::Values("tap Map/Level/1\n", "tap TopBar/Levels\ntap LevelList/Grid/1\n"),
                         [](const ::testing::TestParamInfo<const char*>& p) {
                             return std::string(p.index == 0 ? "OnTheMap" : "FromTheLevelsList");
                         });

TEST(MapScript, ATapOnALockedLevelIsCarriedOutAndChangesNothing) {
    platform::Engine engine{platform::Engine::headless()};
    engine.setLogQuiet(true);
    content::registerAll(engine, false);
    tools::PlayDriver driver(engine);
    driver.openMap();
    EXPECT_TRUE(driver.tap("Map/Level/12"));
    EXPECT_FALSE(driver.tap("MenuPlay/Play")) << "no window opened";
    EXPECT_FALSE(driver.tap("Map/Level/" + std::to_string(content::shippedLevelCount(engine) + 1))) << "no such level";
    EXPECT_NE(driver.reportJson().find("\"window\": null"), std::string::npos);
}

// Replay on the win window starts the level anew: it takes a life as Play does (the win has just
// given back the one the level took), and a quit from the replay gives that life back.
TEST(MapScript, AReplayFromTheWinWindowCostsALifeAsPlayDoes) {
    platform::Engine engine{platform::Engine::headless()};
    engine.setLogQuiet(true);
    content::registerAll(engine, false);
    std::string text = fromMapScript();
    ASSERT_FALSE(text.empty()) << "scripts/plays/from-map.txt";
    const std::string onToTheMap = "tap MenuComplete/Continue";
    ASSERT_NE(text.find(onToTheMap), std::string::npos);
    text.erase(text.find(onToTheMap));
    tools::PlayDriver driver(engine);
    driver.openMap();
    auto play = [&](const std::string& lines) {
        const tools::ScriptParse script = tools::parseScript(lines);
        ASSERT_TRUE(script.error.empty()) << script.error;
        std::string error;
        ASSERT_TRUE(tools::runScript(driver, script.commands, error)) << error;
    };
    play(text);
    ASSERT_NE(driver.reportJson().find("\"window\": \"MenuComplete\""), std::string::npos) << driver.reportJson();
    EXPECT_EQ(engine.store().getInt("Lifes"), 5) << "the win gave back the life Play took";
    play("tap MenuComplete/Replay\nwait 2\n");
    EXPECT_EQ(engine.scene().name(), "game");
    EXPECT_EQ(engine.store().getInt("Lifes"), 4) << "the replay took a life";
    play("tap PauseButton\ntap PanelPauseMenu/Quit\ntap PanelQuit/Leave\nwait 2\n");
    EXPECT_EQ(engine.scene().name(), "map");
    EXPECT_EQ(engine.store().getInt("Lifes"), 5) << "the quit gave the replay's life back";
}

} // namespace
