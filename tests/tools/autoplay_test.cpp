// The autoplay bot: it plays real games, and a recorded game replays through the script runner.
#include "support/headless.h"

#include "tools/Autoplay.h"
#include "tools/PlayDriver.h"

#include "content/content.h"
#include "play/mainscript.h"

#include <gmock/gmock.h>

namespace {

platform::EngineConfig assets() { return {}; }

} // namespace

TEST(Autoplay, ARecordedGameReplaysThroughTheScriptRunnerToTheSameEnd) {
    const tools::GameResult played = tools::playGame(3, 42, {}, assets(), true);
    ASSERT_FALSE(played.crashed);
    ASSERT_GT(played.shots, 0);

    platform::EngineConfig config = assets();
    config.seed = 42;
    platform::Engine engine(config);
    engine.setLogQuiet(true);
    content::registerAll(engine);
    tools::PlayDriver driver(engine);
    ASSERT_TRUE(driver.openLevel(3));
    const tools::ScriptParse script = tools::parseScript(played.script);
    ASSERT_TRUE(script.error.empty()) << script.error;
    std::string error;
    ASSERT_TRUE(tools::runScript(driver, script.commands, error)) << error;
    EXPECT_EQ(int(driver.shots().size()), played.shots);
    EXPECT_EQ(mainscript::score, played.score);
    EXPECT_EQ(mainscript::Instance ? mainscript::Instance->stars : -1, played.stars);
}

TEST(Autoplay, ParallelGamesGiveTheSameResultsAsOneAfterAnother) {
    tools::BotOptions casual;
    casual.player = tools::PlayerKind::Casual;
    const auto serial = tools::playGames(2, 3, 7, casual, assets(), 1);
    const auto parallel = tools::playGames(2, 3, 7, casual, assets(), 3);
    ASSERT_EQ(serial.size(), 3u);
    ASSERT_EQ(parallel.size(), 3u);
    for (std::size_t i = 0; i < serial.size(); ++i) {
        EXPECT_EQ(serial[i].seed, parallel[i].seed);
        EXPECT_EQ(serial[i].score, parallel[i].score);
        EXPECT_EQ(serial[i].won, parallel[i].won);
        EXPECT_EQ(serial[i].shots, parallel[i].shots);
    }
}

// One pool for many levels: a worker that played other levels before must give the same result as
// a fresh one, whatever the number of workers.
TEST(Autoplay, PooledGamesOfManyLevelsDoNotDependOnTheWorkers) {
    std::vector<tools::GameKey> work;
    for (int level = 1; level <= 20; ++level) work.push_back({level, 1});
    const auto two = tools::playMany(work, {}, assets(), 2);
    const auto many = tools::playMany(work, {}, assets(), 20);
    ASSERT_EQ(two.size(), work.size());
    ASSERT_EQ(many.size(), work.size());
    for (std::size_t i = 0; i < work.size(); ++i) {
        EXPECT_EQ(two[i].level, many[i].level);
        EXPECT_EQ(two[i].score, many[i].score) << "level " << many[i].level;
        EXPECT_EQ(two[i].shots, many[i].shots) << "level " << many[i].level;
    }
}

TEST(ScriptParsing, BadLinesNameTheLineAndReason) {
    struct Case {
        const char* text;
        const char* error;
    };
    for (const Case& c : {Case{"wait 1\nshoot\n", "line 2: shoot takes 1 value"},
                          Case{"aim left\n", "line 1: \"left\" is not a number"},
                          Case{"# fine\n\njump 3\n", "line 3: unknown command \"jump\""}}) {
        const tools::ScriptParse p = tools::parseScript(c.text);
        EXPECT_EQ(p.error, c.error);
        EXPECT_TRUE(p.commands.empty());
    }
    const tools::ScriptParse ok = tools::parseScript("wait 0.5 # settle\nshoot-at 3 4\nswap\ntap MenuComplete/Continue\n");
    ASSERT_TRUE(ok.error.empty());
    ASSERT_EQ(ok.commands.size(), 4u);
    EXPECT_EQ(ok.commands[1].args, (std::vector<std::string>{"3", "4"}));
}
