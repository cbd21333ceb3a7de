// How fast the bot plays: simulated game time per wall-clock second, one game on one core.
#include "tools/Autoplay.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

void StrongGame(benchmark::State& state) {
    const int level = int(state.range(0));
    double simulated = 0, wall = 0;
    std::uint64_t seed = 1;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        const tools::GameResult r = tools::playGame(level, seed++, {}, {}, false);
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        simulated += r.simulatedSeconds;
    }
    state.counters["realTimeFactor"] = wall > 0 ? simulated / wall : 0;
}
BENCHMARK(StrongGame)->Arg(4)->Arg(12)->Arg(25)->Arg(45)->Unit(benchmark::kMillisecond)->Iterations(4);

} // namespace
