// Every shipped level is played by the bot: each is won, no game crashes or hangs, every shot comes
// to rest on the board, no move is lost and every shot goes where the bot judged it would.
#include "platform/cores.h"
#include "tools/Autoplay.h"

#include <gtest/gtest.h>

#include <map>
#include <thread>

namespace {

int levelCount() {
    platform::Engine probe{platform::Engine::headless()};
    int n = 0;
    while (probe.resources().loadText("Levels/" + std::to_string(n + 1))) ++n;
    return n;
}

std::map<int, tools::Summary> play(const std::vector<int>& levels, int games, std::uint64_t firstSeed,
                                   const platform::EngineConfig& config = {}) {
    std::vector<tools::GameKey> work;
    for (int level : levels)
        for (int g = 0; g < games; ++g) work.push_back({level, firstSeed + std::uint64_t(g)});
    const int jobs = std::max(2, platform::usableCores());
    const auto all = tools::playMany(work, {}, config, jobs);
    // Whatever the bot chose, every shot lands and costs its one move.
    for (const tools::GameResult& r : all) {
        EXPECT_EQ(r.shotsWithoutRest, 0) << "level " << r.level << ", seed " << r.seed << ": shots that never came to rest";
        EXPECT_EQ(r.movesLost, 0) << "level " << r.level << ", seed " << r.seed << ": moves taken without a bubble on the board";
        EXPECT_EQ(r.misjudged, 0) << "level " << r.level << ", seed " << r.seed << ": shots the aim line sent elsewhere than judged";
    }
    std::map<int, tools::Summary> out;
    for (int level : levels) {
        std::vector<tools::GameResult> results;
        for (const auto& r : all)
            if (r.level == level) results.push_back(r);
        out[level] = tools::summarise(results);
    }
    return out;
}

} // namespace

TEST(EveryLevel, IsWonByTheBotWithoutCrashHangOrLostShot) {
    const int count = levelCount();
    ASSERT_EQ(count, 200);
    std::vector<int> levels;
    for (int level = 1; level <= count; ++level) levels.push_back(level);
#ifdef BUBBLES_SANITIZE_BUILD
    // Ten times slower under the sanitizers: one game a level still runs every level's rules.
    for (const auto& [level, s] : play(levels, 1, 1)) {
        EXPECT_EQ(s.crashes, 0) << "level " << level;
        EXPECT_EQ(s.hangs, 0) << "level " << level;
    }
#else
    // Later levels are lost in some games by design: a level not won at first gets more games.
    std::vector<int> again;
    for (const auto& [level, s] : play(levels, 3, 1)) {
        EXPECT_EQ(s.crashes, 0) << "level " << level;
        EXPECT_EQ(s.hangs, 0) << "level " << level;
        if (s.wins == 0) again.push_back(level);
    }
    if (!again.empty())
        for (const auto& [level, s] : play(again, 12, 100)) {
            EXPECT_EQ(s.crashes + s.hangs, 0) << "level " << level;
            EXPECT_GT(s.wins, 0) << "level " << level << " was never won in 15 games";
            }
#endif
}

// A desktop's landscape window plays every level as the phone does: no crash, hang or lost shot.
TEST(EveryLevel, PlaysInALandscapeWindowWithoutCrashHangOrLostShot) {
    std::vector<int> levels;
    for (int level = 1; level <= levelCount(); ++level) levels.push_back(level);
    platform::EngineConfig wide;
    wide.screenWidth = 1280;
    wide.screenHeight = 720;
    int wins = 0;
    for (const auto& [level, s] : play(levels, 1, 1, wide)) {
        EXPECT_EQ(s.crashes + s.hangs, 0) << "level " << level;
        wins += s.wins;
    }
    // The board and the shots are those of the phone: most levels fall to the bot at the first try.
    EXPECT_GT(wins, int(levels.size()) / 2);
}
