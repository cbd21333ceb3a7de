// The economy's two play scripts, as they stand under scripts/plays/, played on their own level
// folder: the continue for gems and the last-chance video that wins, and a player who spends every
// life and meets the life shop's countdown.
#include "content/content.h"
#include "level/LevelData.h"
#include "platform/clock.h"
#include "platform/engine.h"
#include "platform/store.h"
#include "play/GamePlay.h"
#include "tools/PlayDriver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const std::string kPlays = std::string(BUBBLES_TEST_ASSETS) + "/../scripts/plays/";

struct EconomyScript : ::testing::Test {
    platform::Engine engine{config()};
    tools::PlayDriver driver{engine};
    std::vector<tools::ScriptCommand> commands;

    static platform::EngineConfig config() {
        platform::EngineConfig c;
        c.levelsDir = kPlays + "levels";
        c.clockStart = platform::DateTime{2026, 12, 24, 8, 0, 0};
        c.clockFollowsGame = true;
        return c;
    }
    void SetUp() override {
        engine.setLogQuiet(true);
        content::registerAll(engine, false);
    }
    void load(const char* name) {
        const tools::ScriptParse script = tools::loadScript(kPlays + name);
        ASSERT_TRUE(script.error.empty()) << script.error;
        commands = script.commands;
    }
    // Plays the script's commands up to and including the first one that `line` begins.
    void playUntil(const std::string& line) {
        std::vector<tools::ScriptCommand> part;
        while (!commands.empty()) {
            const tools::ScriptCommand c = commands.front();
            commands.erase(commands.begin());
            part.push_back(c);
            std::string text = c.name;
            for (const std::string& a : c.args) text += " " + a;
            if (text == line && (commands.empty() || commands.front().name != "wait")) break;
            if (text == line) {
                part.push_back(commands.front());
                commands.erase(commands.begin());
                break;
            }
        }
        std::string error;
        ASSERT_TRUE(tools::runScript(driver, part, error)) << error;
    }
    std::string report() { return driver.reportJson(); }
    bool says(const std::string& field) { return report().find(field) != std::string::npos; }
};

TEST_F(EconomyScript, OutOfMovesTwiceTheGemsThenTheLastChanceVideoWin) {
    load("continue-and-second-chance.txt");
    ASSERT_TRUE(driver.openLevel(1));
    const int gems = engine.store().getInt("Gems");
    playUntil("shoot-at 0 7");
    EXPECT_TRUE(says("\"window\": \"MenuPreGameOver\"")) << report();
    playUntil("tap MenuPreGameOver/Offer/BuyMoreBall");
    EXPECT_EQ(LevelData::limitAmountDisplay, 5);
    EXPECT_EQ(engine.store().getInt("Gems"), gems - 8);
    playUntil("shoot-at 0 6");
    EXPECT_TRUE(says("\"window\": \"MenuPreGameOver\"")) << report();
    playUntil("tap MenuPreGameOver/Offer/SecondChance");
    EXPECT_TRUE(says("\"advertisement\": true")) << "the video plays";
    EXPECT_EQ(LevelData::limitAmountDisplay, 3) << "the video has paid its three moves";
    EXPECT_TRUE(GamePlay::Instance->secondChance);
    playUntil("");
    EXPECT_TRUE(says("\"status\": \"Win\"")) << report();
    EXPECT_TRUE(says("\"window\": \"MenuComplete\"")) << report();
    EXPECT_EQ(driver.shots().size(), 8u);
}

TEST_F(EconomyScript, TheLastLifeSpentTheLifeShopCountsDownToTheNext) {
    load("last-life.txt");
    driver.openMap();
    playUntil("tap PanelRestart/Restart");
    EXPECT_EQ(engine.store().getInt("Lifes"), 3) << "a start and a restart";
    playUntil("tap MenuGameOver/Close");
    EXPECT_EQ(engine.store().getInt("Lifes"), 0);
    // On the map, before the life shop ever opened: the countdown the top bar shows.
    EXPECT_TRUE(says("\"lifeTimer\": \"14:")) << report();
    playUntil("tap MenuPlay/Play");
    EXPECT_TRUE(says("\"scene\": \"map\"")) << report();
    EXPECT_TRUE(says("\"window\": \"LiveShop\"")) << "no life to start with: the life shop";
    EXPECT_TRUE(says("\"lifeTimer\": \"14:")) << report();
    playUntil("wait 10");
    EXPECT_TRUE(says("\"lifeTimer\": \"14:")) << report();
    // Half an hour away: the first life after what was left of its countdown, a second after 15
    // minutes more.
    playUntil("");
    EXPECT_EQ(engine.store().getInt("Lifes"), 2) << report();
    EXPECT_TRUE(says("\"window\": \"LiveShop\"")) << report();
}

} // namespace
