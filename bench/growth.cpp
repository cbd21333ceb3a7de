// How the cost grows with the depth of the board: loading a level, the sweep of what still hangs
// and one frame of a board left alone, on full boards of 35 and 70 rows. The exponent of the
// growth is log2(time at 70 / time at 35): 1 is linear. The sweep is timed without the help of
// what the sweep before it kept.
#include "fullBoard.h"

#include "level/creatorBall.h"
#include "play/mainscript.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/store.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// Full rows of four colours in pairs, so every cell hangs from the top row and stays.
std::string fullBoard(int rows) {
    std::string text = "MODE 0\nSIZE 11/" + std::to_string(rows) +
                       "\nLIMIT 0/40\nCOLOR LIMIT 4\nSTARS 1000/2000/3000\nTARGET 11\n";
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < creatorBall::columns; ++c)
            text += std::to_string(1 + (r / 2 + c / 2) % 4) + (c < creatorBall::columns - 1 ? " " : "\n");
    return text;
}

struct Board : bench::FullBoardGame {
    explicit Board(int rows) : FullBoardGame(fullBoard(rows)) {
        driver.openLevel(1);
        engine.advance(3);  // bound, scrolled, playing, and still
    }
};

void LevelLoad(benchmark::State& state) {
    bench::FullBoardGame g(fullBoard(int(state.range(0))));
    g.engine.store().setInt("OpenLevel", 1);
    g.engine.registerScene("empty", [](platform::Engine&) {});
    for (auto _ : state) {
        state.PauseTiming();
        g.engine.openScene("empty");
        g.engine.frame(platform::Engine::kHeadlessFrame);
        state.ResumeTiming();
        // The scene, the board read and placed, and the frames until its cells are bound.
        g.driver.openLevel(1);
        benchmark::DoNotOptimize(creatorBall::Instance->CreatedBalls.size());
    }
}
BENCHMARK(LevelLoad)->Arg(35)->Arg(70)->Unit(benchmark::kMillisecond);

// Each sweep reads the whole board afresh, as the first one after the board scrolled does: what
// the last sweep kept of each bubble would otherwise answer for it.
void Sweep(benchmark::State& state) {
    Board g(int(state.range(0)));
    platform::Object& board = *creatorBall::Instance->Meshes;
    for (auto _ : state) {
        state.PauseTiming();
        board.setLocalPosition(board.localPosition());  // every bubble's place counts as changed
        g.engine.physics().syncTransforms();             // as the physics step after a scroll does
        state.ResumeTiming();
        mainscript::Instance->destroyAloneBall();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(Sweep)->Arg(35)->Arg(70)->Unit(benchmark::kMicrosecond);

void IdleFrame(benchmark::State& state) {
    Board g(int(state.range(0)));
    for (auto _ : state) g.engine.frame(platform::Engine::kHeadlessFrame);
}
BENCHMARK(IdleFrame)->Arg(35)->Arg(70)->Unit(benchmark::kMicrosecond);

} // namespace
