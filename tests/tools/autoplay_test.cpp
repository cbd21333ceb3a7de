// The autoplay bot: it plays real games, and a recorded game replays through the script runner.
#include "support/headless.h"

#include "tools/Autoplay.h"
#include "tools/PlayDriver.h"

#include "content/content.h"
#include "play/mainscript.h"

#include <gmock/gmock.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace {

// The default configuration, unlike the headless one the fixtures use. It is returned by value, so
// a test can set a seed on its copy without touching the other games.
platform::EngineConfig assets() { return {}; }

} // namespace

TEST(Autoplay, ARecordedGameReplaysThroughTheScriptRunnerToTheSameEnd) {
    // Only a game that ran to its end and fired at least one shot proves anything when replayed,
    // hence the two checks that follow.
    const tools::GameResult played = tools::playGame(3, 42, {}, assets(), true);
    ASSERT_FALSE(played.crashed);
    ASSERT_GT(played.shots, 0);

    platform::EngineConfig config = assets();
    // The same seed as the recorded game, set before the engine is built from the configuration.
    // With another seed the recorded shots could meet different bubbles.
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
    // Shots, score and stars are read while the replay's engine is still alive. Without a play
    // scene the stars count as -1, so the comparison does not dereference null.
    EXPECT_EQ(int(driver.shots().size()), played.shots);
    EXPECT_EQ(mainscript::score, played.score);
    EXPECT_EQ(mainscript::Instance ? mainscript::Instance->stars : -1, played.stars);
}

TEST(Autoplay, ParallelGamesGiveTheSameResultsAsOneAfterAnother) {
    tools::BotOptions casual;
    casual.player = tools::PlayerKind::Casual;
    // The same three games twice, first with one worker and then with three.
    const auto serial = tools::playGames(2, 3, 7, casual, assets(), 1);
    const auto parallel = tools::playGames(2, 3, 7, casual, assets(), 3);
    ASSERT_EQ(serial.size(), 3u);
    ASSERT_EQ(parallel.size(), 3u);
    // Compared index by index, seed first: the results must come back in the order of the games,
    // not in the order in which the workers finish.
    for (std::size_t i = 0; i < serial.size(); ++i) {
        EXPECT_EQ(serial[i].seed, parallel[i].seed);
        EXPECT_EQ(serial[i].score, parallel[i].score);
        EXPECT_EQ(serial[i].won, parallel[i].won);
        EXPECT_EQ(serial[i].shots, parallel[i].shots);
    }
}

TEST(Autoplay, TheStrongPlayerReadsTheBoardOnceItStandsStillAndItsShotsGoWhereItJudged) {
    // Boards that scroll a long way after the opening and after the moves; on level 34 a fall
    // starts a frame after the pop, and a board read in between is not the one the shot meets.
    std::vector<tools::GameKey> games;
    for (int level : {2, 15, 25, 34})
        for (std::uint64_t seed = 1; seed <= 3; ++seed) games.push_back({level, seed});
    for (const tools::GameResult& r : tools::playMany(games, {}, assets(), 3)) {
        EXPECT_EQ(r.misjudged, 0) << "level " << r.level << ", seed " << r.seed;
        EXPECT_EQ(r.shotsWithoutRest, 0) << "level " << r.level << ", seed " << r.seed;
    }
}

// The casual player's deliberate miss past a Rounded board flies off the field with no landing on
// the aim line and costs its move like any shot: this game (level 77, seed 6) has one such miss,
// and no more shots than moves, none of them a lost shot.
TEST(Autoplay, AMissPastARoundedBoardCostsItsMoveAndIsNoLostShot) {
    tools::BotOptions casual;
    casual.player = tools::PlayerKind::Casual;
    const tools::GameResult r = tools::playGame(77, 6, casual, assets(), false);
    ASSERT_FALSE(r.crashed);
    int moves = 0;
    std::ifstream in(std::string(BUBBLES_TEST_ASSETS) + "/levels/77.txt");
    for (std::string line; std::getline(in, line);)
        if (line.rfind("LIMIT ", 0) == 0) moves = std::atoi(line.c_str() + line.find('/') + 1);
    EXPECT_LE(r.shots, moves) << "no shot came back";
    EXPECT_EQ(r.movesLost, 0);
    EXPECT_EQ(r.shotsWithoutRest, 0);
}

// One pool for many levels: a worker that played other levels before must give the same result as
// a fresh one, whatever the number of workers.
TEST(Autoplay, PooledGamesOfManyLevelsDoNotDependOnTheWorkers) {
    std::vector<tools::GameKey> work;
    // Twenty games: two workers must each take several levels or leave even more to the other,
    // while with twenty there can be one worker for each game.
    for (int level = 1; level <= 20; ++level) work.push_back({level, 1});
    const auto two = tools::playMany(work, {}, assets(), 2);
    const auto many = tools::playMany(work, {}, assets(), 20);
    ASSERT_EQ(two.size(), work.size());
    ASSERT_EQ(many.size(), work.size());
    for (std::size_t i = 0; i < work.size(); ++i) {
        // Checks that the results keep the order of the work list, without which the scores below
        // would belong to different levels.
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
    // Every value a player could not give is refused before play: no shot toward NaN, no wait of
    // 129 million frames, no boost that does not exist.
    for (const Case& c : {Case{"wait 1\nshoot\n", "2: shoot takes 1 value"},
                          Case{"aim left\n", "1: \"left\" is not a number"},
                          Case{"# fine\n\njump 3\n", "3: unknown command \"jump\""},
                          Case{"shoot nan\n", "1: \"nan\" is not a number"},
                          Case{"aim inf\n", "1: \"inf\" is not a number"},
                          Case{"shoot 1e999\n", "1: \"1e999\" is not a number"},
                          Case{"shoot 200\n", "1: shoot wants from -180 to 180, not \"200\""},
                          Case{"wait -1e9\n", "1: wait wants from 0 to 600, not \"-1e9\""},
                          Case{"wait 1e308\n", "1: wait wants from 0 to 600, not \"1e308\""},
                          Case{"wait nan\n", "1: \"nan\" is not a number"},
                          Case{"wait inf\n", "1: \"inf\" is not a number"},
                          Case{"shoot-at 3 11\n", "1: shoot-at wants 0 to 10, not \"11\""},
                          Case{"clock 60\n", "1: clock wants +SECONDS or -SECONDS, not \"60\""},
                          Case{"clock +-60\n", "1: clock wants +SECONDS or -SECONDS, not \"+-60\""},
                          Case{"clock +999999999\n", "1: clock wants at most 316224000 seconds either way, not \"+999999999\""},
                          Case{"shoot-at 2.5 1\n", "1: \"2.5\" is not a whole number"},
                          Case{"color 36\n", "1: color wants 1 to 35, not \"36\""},
                          Case{"swap\nboost Nope\n", "2: unknown boost \"Nope\""},
                          Case{"boost None\n", "1: unknown boost \"None\""},
                          Case{"jump\x1b[2J\n", "1: unknown command \"jump\\x1b[2J\""}}) {
        SCOPED_TRACE(c.text);
        const tools::ScriptParse p = tools::parseScript(c.text);
        EXPECT_EQ(p.error, c.error);
        EXPECT_TRUE(p.commands.empty());
    }
    const tools::ScriptParse ok =
        tools::parseScript("wait 0.5 # settle\nshoot-at 3 4\nswap\ntap MenuComplete/Continue\nshoot -64.5\nboost BombBallBoost\n");
    ASSERT_TRUE(ok.error.empty()) << ok.error;
    ASSERT_EQ(ok.commands.size(), 6u);
    EXPECT_EQ(ok.commands[1].args, (std::vector<std::string>{"3", "4"}));
}

TEST(Autoplay, AGameAfterOtherGamesInTheSameProcessPlaysAsAGameOfItsOwn) {
    // What a level leaves behind must not reach the next one: a player goes from level to level,
    // retries and replays without restarting the game.
    for (const auto& [first, other] : std::vector<std::pair<int, int>>{{5, 12}, {13, 8}, {20, 33}, {61, 45}, {104, 66}, {111, 73}}) {
        const tools::GameResult alone = tools::playGame(first, 3, {}, assets(), false);
        tools::playGame(other, 4, {}, assets(), false);
        tools::playGame(first, 9, {}, assets(), false);
        const tools::GameResult after = tools::playGame(first, 3, {}, assets(), false);
        EXPECT_EQ(after.score, alone.score) << "level " << first << " after level " << other;
        EXPECT_EQ(after.shots, alone.shots) << "level " << first << " after level " << other;
        EXPECT_EQ(after.won, alone.won) << "level " << first << " after level " << other;
    }
}
