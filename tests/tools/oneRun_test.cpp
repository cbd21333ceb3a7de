// One engine is one run: a level played again in the same engine, after a win and a visit to the
// map, plays exactly as it does in a new engine with the same seed, and so does every level of a
// long session, to its last shot. Whatever a game leaves in a class-wide value must not reach
// the next one.
#include "content/content.h"
#include "level/LevelData.h"
#include "play/mainscript.h"
#include "tools/Autoplay.h"
#include "tools/PlayDriver.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

// The bot's game of a level, as a script a player could replay.
tools::GameResult recorded(int level, std::uint64_t seed) { return tools::playGame(level, seed, {}, {}, true); }

// Plays a recorded game on `engine` from the map, with the game's generator at `seed` as the level
// opens; returns the report of the play (what the player's progress holds is left out: a run
// rightly keeps the stars and gems of its earlier games).
std::string replay(platform::Engine& engine, int level, std::uint64_t seed, const std::string& script) {
    tools::PlayDriver driver(engine);
    driver.openMap();
    engine.random().setSeed(seed);
    EXPECT_TRUE(driver.openLevel(level));
    const tools::ScriptParse parsed = tools::parseScript(script);
    EXPECT_TRUE(parsed.error.empty()) << parsed.error;
    std::string error;
    EXPECT_TRUE(tools::runScript(driver, parsed.commands, error)) << error;
    const std::string report = driver.reportJson();
    return report.substr(0, report.find("\"storedStars\""));
}

TEST(OneRun, ALevelWonAndPlayedAgainPlaysAsInANewEngine) {
    const std::uint64_t seed = 7;
    const tools::GameResult game = recorded(1, seed);
    ASSERT_TRUE(game.won);

    std::string fresh;
    {
        platform::Engine engine{platform::Engine::headless()};
        engine.setLogQuiet(true);
        content::registerAll(engine, false);
        fresh = replay(engine, 1, seed, game.script);
    }
    ASSERT_NE(fresh.find("\"status\": \"Win\""), std::string::npos) << fresh;

    platform::Engine engine{platform::Engine::headless()};
    engine.setLogQuiet(true);
    content::registerAll(engine, false);
    EXPECT_EQ(replay(engine, 1, seed, game.script), fresh) << "the first game";
    EXPECT_EQ(replay(engine, 1, seed, game.script), fresh) << "the same level again in the same run";
}

// Twenty levels one after the other in one run, half an hour of play: each opens on the board,
// launcher, moves and targets a new engine opens it on, and plays to the same end, shot for shot
// (the late ones used to part from a new engine's as the frame and physics clocks drifted apart).
TEST(OneRun, TwentyLevelsInARowPlayAsInANewEngine) {
    struct Level {
        tools::GameResult game;
        std::string opening;  // the report as the level opens in a new engine
        std::string played;   // and after its game there
    };
    std::vector<Level> levels(20);
    // Recorded on a thread of their own, an engine each: a thread's run is its own.
    std::thread([&] {
        for (int level = 1; level <= 20; ++level) {
            Level& l = levels[std::size_t(level - 1)];
            l.game = recorded(level, 100 + std::uint64_t(level));
            // One engine at a time on a thread: each its own run.
            for (std::string* report : {&l.opening, &l.played}) {
                platform::Engine own{platform::Engine::headless()};
                own.setLogQuiet(true);
                content::registerAll(own, false);
                *report = replay(own, level, 100 + std::uint64_t(level), report == &l.played ? l.game.script : "");
            }
        }
    }).join();

    platform::Engine engine{platform::Engine::headless()};
    engine.setLogQuiet(true);
    content::registerAll(engine, false);
    for (int level = 1; level <= 20; ++level) {
        const Level& l = levels[std::size_t(level - 1)];
        const std::uint64_t seed = 100 + std::uint64_t(level);
        EXPECT_EQ(replay(engine, level, seed, ""), l.opening) << "level " << level << " as it opens";
        const std::string played = replay(engine, level, seed, l.game.script);
        const bool decided = played.find(R"("status": "Win")") != std::string::npos ||
                             played.find(R"("status": "GameOver")") != std::string::npos;
        EXPECT_TRUE(decided) << "level " << level << "\n" << played;
        EXPECT_EQ(played, l.played) << "level " << level << " after " << engine.time().frameCount() << " frames of the run";
    }
}

// The mechanism under both: a new engine sets what its thread's run changed back to the start,
// and a thread's values are its own.
TEST(OneRun, ANewEngineStartsEveryValueOfItsThreadAfresh) {
    {
        platform::Engine engine{platform::Engine::headless()};
        content::registerAll(engine, false);
        tools::PlayDriver driver(engine);
        ASSERT_TRUE(driver.openLevel(1));
        ASSERT_NE(mainscript::Instance, nullptr);
        ASSERT_NE(LevelData::colors, 0);
        mainscript::score = 1234;
        std::thread([] { EXPECT_EQ(mainscript::score, 0) << "another thread's run"; }).join();
    }
    platform::Engine engine{platform::Engine::headless()};
    EXPECT_EQ(mainscript::score, 0);
    EXPECT_EQ(LevelData::colors, 0);
    EXPECT_EQ(mainscript::Instance, nullptr);
}

} // namespace
