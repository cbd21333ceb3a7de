// The bot plays every level over and over in one process: memory must stay flat across games.
// BUBBLES_SOAK_ROUNDS sets the rounds over all levels; without it the short form plays every tenth
// level twice (one round to warm up, one to compare). Each round's live heap and peak resident
// size are printed, so a long run reads as a table.
#include "tools/Autoplay.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <malloc.h>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
// From the address sanitizer's runtime (g++ ships no header for it).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

// Bytes the program holds on the heap now (under ASan: without the freed blocks it quarantines).
std::size_t liveHeap() {
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
#endif
}

long peakResidentKb() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
    return 0;
}

int levelCount() {
    platform::Engine probe{platform::EngineConfig{}};
    int n = 0;
    while (probe.resources().loadText("Levels/" + std::to_string(n + 1))) ++n;
    return n;
}

TEST(Soak, MemoryStaysFlatOverManyGamesInOneProcess) {
    const char* env = std::getenv("BUBBLES_SOAK_ROUNDS");
    const bool longForm = env && std::atoi(env) > 1;
    const int rounds = longForm ? std::atoi(env) : 2;
    const int step = longForm ? 1 : 10;  // a game takes seconds under the sanitizers
    const int levels = levelCount();
    ASSERT_GT(levels, 0);
    tools::BotOptions casual;  // the quicker player: the point is many games, not good ones
    casual.player = tools::PlayerKind::Casual;
    std::size_t afterWarmUp = 0, highest = 0;
    int games = 0, crashed = 0;
    for (int round = 0; round < rounds; ++round) {
        for (int level = 1; level <= levels; level += step) {
            const tools::GameResult r = tools::playGame(level, static_cast<std::uint64_t>(round * 1000 + level), casual, {}, false);
            crashed += r.crashed;
            ++games;
            if (round > 0) highest = std::max(highest, liveHeap());
        }
        const std::size_t heap = liveHeap();
        if (round == 0) afterWarmUp = heap;
        std::printf("round %d: %d games, live heap %.2f MiB, peak resident %.1f MiB\n", round + 1, games,
                    heap / 1048576.0, peakResidentKb() / 1024.0);
        std::fflush(stdout);
    }
    EXPECT_EQ(crashed, 0);
    // One level's scene is a few MiB; a game that kept anything of its own would add up over rounds.
    const double growthMiB = (static_cast<double>(highest) - static_cast<double>(afterWarmUp)) / 1048576.0;
    std::printf("games %d, growth of the live heap after the first round: %.3f MiB\n", games, growthMiB);
    EXPECT_LT(growthMiB, 2.0);
}

} // namespace
