// Every shipped level is played by the bot: each is won at least once, and no game crashes or hangs.
#include "tools/Autoplay.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

#ifdef BUBBLES_SANITIZE_BUILD
constexpr int kGames = 1;  // ten times slower under the sanitizers: one game a level still plays every level
#else
constexpr int kGames = 3;
#endif

int levelCount() {
    platform::Engine probe{platform::Engine::headless()};
    int n = 0;
    while (probe.resources().loadText("Levels/" + std::to_string(n + 1))) ++n;
    return n;
}

} // namespace

TEST(EveryLevel, IsWonByTheBotWithoutCrashOrHang) {
    const int count = levelCount();
    ASSERT_GE(count, 60);
    const int jobs = int(std::max(2u, std::thread::hardware_concurrency()));
    std::vector<tools::GameKey> work;
    for (int level = 1; level <= count; ++level)
        for (int g = 0; g < kGames; ++g) work.push_back({level, std::uint64_t(1 + g)});
    const auto all = tools::playMany(work, {}, {}, jobs);
    for (int level = 1; level <= count; ++level) {
        std::vector<tools::GameResult> results;
        for (const auto& r : all)
            if (r.level == level) results.push_back(r);
        const tools::Summary s = tools::summarise(results);
        EXPECT_EQ(s.crashes, 0) << "level " << level;
        EXPECT_EQ(s.hangs, 0) << "level " << level;
        EXPECT_GT(s.wins, 0) << "level " << level << " was never won in " << kGames << " games";
    }
}
