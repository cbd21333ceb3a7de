// The cost of play on a full board: the end of a move where the whole board falls, and one frame
// of aiming over 770 bubbles; and a frame of steep aiming over a nearly empty board, where the
// landing is looked for off several walls.
#include "fullBoard.h"

#include "bubble/ball.h"
#include "level/Grid.h"
#include "level/creatorBall.h"
#include "play/mainscript.h"
#include "platform/engine.h"
#include "platform/store.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// 70 rows; the top row all red, so popping it leaves nothing hanging.
std::string fullBoard() {
    std::string text = bench::kFullBoardHeader;
    for (int r = 0; r < 70; ++r)
        for (int c = 0; c < 11; ++c)
            text += std::to_string(r == 0 ? 3 : 1 + (r + c) % 2 + (r % 3 == 0 ? 2 : 0)) + (c < 10 ? " " : "\n");
    return text;
}

// One bubble in the top row.
std::string nearlyEmptyBoard() {
    return std::string(bench::kFullBoardHeader) +
           "0 0 0 0 0 1 0 0 0 0 0\n";
}

struct Game : bench::FullBoardGame {
    explicit Game(const std::string& board = fullBoard()) : FullBoardGame(board) {}
};

void ColourCheckAndSweepWholeBoardFalls(benchmark::State& state) {
    Game g;
    for (auto _ : state) {
        state.PauseTiming();
        g.driver.openLevel(1);
        g.engine.advance(0.5);  // anchors known
        ball* shot = creatorBall::Instance->matrixGrid[0][5]->busy.get();
        state.ResumeTiming();
        shot->checkNearestColor();
        mainscript::Instance->destroyAloneBall();
        benchmark::DoNotOptimize(ball::fellTotal);
    }
}
BENCHMARK(ColourCheckAndSweepWholeBoardFalls)->Unit(benchmark::kMicrosecond);

void PlayFrameAimingOverAFullBoard(benchmark::State& state) {
    Game g;
    g.driver.openLevel(1);
    g.engine.advance(2);
    float angle = -40;
    for (auto _ : state) {
        angle = angle > 40 ? -40 : angle + 0.7f;
        g.driver.aim(angle);
        g.engine.frame(platform::Engine::kHeadlessFrame);
    }
}
BENCHMARK(PlayFrameAimingOverAFullBoard)->Unit(benchmark::kMicrosecond);

void PlayFrameAimingSteeplyOverANearlyEmptyBoard(benchmark::State& state) {
    Game g(nearlyEmptyBoard());
    g.driver.openLevel(1);
    g.engine.advance(2);
    float angle = 55;
    for (auto _ : state) {
        angle = angle > 64 ? 55 : angle + 0.7f;
        g.driver.aim(angle);
        g.engine.frame(platform::Engine::kHeadlessFrame);
    }
}
BENCHMARK(PlayFrameAimingSteeplyOverANearlyEmptyBoard)->Unit(benchmark::kMicrosecond);

} // namespace
