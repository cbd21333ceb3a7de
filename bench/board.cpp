// Building a board: reading a full 70-row level, laying out the lattice and placing 770 bubbles
// with their neighbour lists, as the play scene does at start.
#include "content/gameScene.h"
#include "level/creatorBall.h"
#include "platform/engine.h"
#include "platform/store.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

std::string fullLevel() {
    std::string text = "MODE 0\nSIZE 11/70\nLIMIT 0/40\nCOLOR LIMIT 5\nSTARS 1000/2000/3000\nTARGET 11\n";
    for (int r = 0; r < 70; ++r)
        for (int c = 0; c < 11; ++c) text += std::to_string(1 + (r * 7 + c * 3) % 5) + (c < 10 ? " " : "\n");
    return text;
}

void BuildFullBoard(benchmark::State& state) {
    platform::Engine engine{platform::Engine::headless()};
    engine.setLogQuiet(true);
    content::registerGameScene(engine);
    engine.resources().addText("Levels/1", fullLevel());
    engine.store().setInt("OpenLevel", 1);
    engine.registerScene("empty", [](platform::Engine&) {});
    for (auto _ : state) {
        // Taking the last board down (and one frame, as between two scenes) is not what we measure.
        state.PauseTiming();
        engine.openScene("empty");
        engine.frame(platform::Engine::kHeadlessFrame);
        state.ResumeTiming();
        engine.openScene("game");
        benchmark::DoNotOptimize(creatorBall::Instance->CreatedBalls.size());
    }
}
BENCHMARK(BuildFullBoard)->Unit(benchmark::kMillisecond);

} // namespace
