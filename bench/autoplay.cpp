// How fast the bot plays: simulated game time per second of CPU of the one thread that plays it,
// from the level's opening to its end (the engine's and the content's start are no part of a
// game's pace, and other work on a shared machine does not count against it).
#include "tools/Autoplay.h"

#include <benchmark/benchmark.h>

namespace {

void StrongGame(benchmark::State& state) {
    const int level = int(state.range(0));
    double simulated = 0, wall = 0;
    std::uint64_t seed = 1;
    for (auto _ : state) {
        const tools::GameResult r = tools::playGame(level, seed++, {}, {}, false);
        wall += r.playSeconds;
        simulated += r.simulatedSeconds;
    }
    state.counters["realTimeFactor"] = wall > 0 ? simulated / wall : 0;
}
BENCHMARK(StrongGame)->Arg(1)->Arg(4)->Arg(12)->Arg(25)->Arg(45)->Arg(60)->Arg(100)->Arg(120)->Unit(benchmark::kMillisecond)->Iterations(4);

} // namespace
