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

TEST(Autoplay, TheStrongPlayerReadsTheBoardOnceItStandsStillAndItsShotsGoWhereItJudged) {
    // Boards that scroll a long way after the opening and after the moves.
    std::vector<tools::GameKey> games;
    for (int level : {2, 15, 25})
        for (std::uint64_t seed = 1; seed <= 3; ++seed) games.push_back({level, seed});
    for (const tools::GameResult& r : tools::playMany(games, {}, assets(), 3)) {
        EXPECT_EQ(r.misjudged, 0) << "level " << r.level << ", seed " << r.seed;
        EXPECT_EQ(r.shotsWithoutRest, 0) << "level " << r.level << ", seed " << r.seed;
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
