// The cost of play on a full board: the end of a move where the whole board falls, and one frame
// of aiming over 770 bubbles.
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

struct Game : bench::FullBoardGame {
    Game() : FullBoardGame(fullBoard()) {}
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

} // namespace
