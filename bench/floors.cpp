// The game's two board-wide searches beside the least work that could answer the same question
// over the same cells, so their ratio says how much the engine and the game's structure cost:
//   the sweep (what still hangs from the top, on a full board of 70 rows where all of it does)
//   beside a flat breadth-first search over an array of the same cells;
//   the aim (where a shot at an angle lands) beside one ray with one wall bounce marched through
//   a flat grid of the same cells.
// The sweep is also timed as it runs in play, the first one after a real move: a shot that lands
// under the lowest row and pops its group (what the sweep kept of the bubbles it read is stale for
// every bubble the move touched), and the next one after the board has scrolled down (stale for
// every bubble). Each pairs with the flat search over the board as the move left it.
// Read the ratio of the pairs' times: Sweep/Game over Sweep/Floor, Aim/Game over Aim/Floor,
// SweepAfterAShot/Game over SweepAfterAShot/Floor, SweepAfterAScroll/Game over its Floor.
#include "fullBoard.h"

#include "bubble/ball.h"
#include "launcher/DrawLine.h"
#include "level/Grid.h"
#include "level/creatorBall.h"
#include "play/mainscript.h"
#include "platform/engine.h"
#include "tools/PlayDriver.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int kRows = creatorBall::rows;
constexpr int kColumns = creatorBall::columns;
constexpr float kWidestAngle = 70;  // degrees either side of straight up
constexpr float kAngleStep = 0.7f;

// 70 full rows of four colours in pairs, so every cell hangs from the top row and stays.
std::string fullBoard() {
    std::string text = bench::kFullBoardHeader;
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c) text += std::to_string(1 + (r / 2 + c / 2) % 4) + (c < kColumns - 1 ? " " : "\n");
    return text;
}

struct Game : bench::FullBoardGame {
    Game() : FullBoardGame(fullBoard()) {
        driver.openLevel(1);
        engine.advance(2);  // bound, scrolled, playing
    }
};

// The same cells as plain arrays: centres, occupancy, and the lattice's pitch read from them.
struct FlatBoard {
    std::vector<float> x, y;
    std::vector<char> busy;
    float pitchX = 1, pitchY = 1, oddShift = 0, radius = 0.5f;
    float left = 0, right = 0, top = 0;
    int at(int r, int c) const { return r * kColumns + c; }

    explicit FlatBoard(const creatorBall& builder) {
        x.resize(kRows * kColumns);
        y.resize(kRows * kColumns);
        busy.resize(kRows * kColumns);
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kColumns; ++c) {
                const Grid* g = builder.matrixGrid[std::size_t(r)][std::size_t(c)].get();
                const platform::Vec2 p = g ? g->object().position().xy() : platform::Vec2{};
                x[std::size_t(at(r, c))] = p.x;
                y[std::size_t(at(r, c))] = p.y;
                busy[std::size_t(at(r, c))] = g && g->busy;
            }
        pitchX = x[1] - x[0];
        pitchY = y[0] - y[std::size_t(at(1, 0))];
        oddShift = x[std::size_t(at(1, 0))] - x[0];
        radius = pitchX / 2;
        left = *std::min_element(x.begin(), x.end()) - radius;
        right = *std::max_element(x.begin(), x.end()) + radius;
        top = y[0] + radius;
    }
    // The six touching cells of a hexagonal lattice whose odd rows are shifted by oddShift.
    template <class F> void neighbours(int r, int c, F&& f) const {
        const bool odd = r % 2 == 1;
        const int lean = (odd == (oddShift > 0)) ? 1 : -1;  // the side the next rows lean to
        const int dr[] = {0, 0, -1, -1, 1, 1};
        const int dc[] = {-1, 1, 0, lean, 0, lean};
        for (int k = 0; k < 6; ++k) {
            const int nr = r + dr[k], nc = c + dc[k];
            if (nr >= 0 && nr < kRows && nc >= 0 && nc < kColumns) f(nr, nc);
        }
    }
};

void SweepGame(benchmark::State& state) {
    Game g;
    for (auto _ : state) {
        mainscript::Instance->destroyAloneBall();
        benchmark::ClobberMemory();
    }
    state.counters["cells"] = double(platform::live(creatorBall::Instance->CreatedBalls).snapshot().size());
}
BENCHMARK(SweepGame)->Unit(benchmark::kMicrosecond);

// What hangs from the top row, by breadth-first search over the flat arrays.
int flatSweep(const FlatBoard& board, std::vector<char>& seen, std::vector<int>& queue) {
    std::fill(seen.begin(), seen.end(), 0);
    queue.clear();
    for (int c = 0; c < kColumns; ++c)
        if (board.busy[std::size_t(c)]) {
            seen[std::size_t(c)] = 1;
            queue.push_back(c);
        }
    for (std::size_t head = 0; head < queue.size(); ++head) {
        const int cell = queue[head];
        board.neighbours(cell / kColumns, cell % kColumns, [&](int r, int c) {
            const int n = board.at(r, c);
            if (board.busy[std::size_t(n)] && !seen[std::size_t(n)]) {
                seen[std::size_t(n)] = 1;
                queue.push_back(n);
            }
        });
    }
    return int(queue.size());
}

void timeFlatSweep(benchmark::State& state, const FlatBoard& board) {
    std::vector<char> seen(board.busy.size());
    std::vector<int> queue;
    queue.reserve(board.busy.size());
    int hanging = 0;
    for (auto _ : state) {
        hanging = flatSweep(board, seen, queue);
        benchmark::DoNotOptimize(hanging);
    }
    state.counters["cells"] = hanging;
}

void SweepFloor(benchmark::State& state) {
    Game g;
    timeFlatSweep(state, FlatBoard(*creatorBall::Instance));
}
BENCHMARK(SweepFloor)->Unit(benchmark::kMicrosecond);

void AimGame(benchmark::State& state) {
    Game g;
    float angle = -kWidestAngle;
    for (auto _ : state) {
        angle = angle > kWidestAngle ? -kWidestAngle : angle + kAngleStep;
        benchmark::DoNotOptimize(DrawLine::Instance->predictLanding(angle));
    }
}
BENCHMARK(AimGame)->Unit(benchmark::kMicrosecond);

// Marches a ray from the cannon in steps of a quarter bubble, bouncing once off a side wall,
// until it touches an occupied cell (looked up by arithmetic on the lattice) or the top.
int castFloor(const FlatBoard& b, platform::Vec2 from, platform::Vec2 dir) {
    const float step = b.radius / 2, touch = 2 * b.radius;
    bool bounced = false;
    platform::Vec2 p = from;
    for (int i = 0; i < 4000; ++i) {
        p = p + dir * step;
        if (!bounced && (p.x < b.left + b.radius || p.x > b.right - b.radius)) {
            dir.x = -dir.x;
            bounced = true;
        }
        if (p.y >= b.top - b.radius) return -1;
        const int r = int(std::lround((b.y[0] - p.y) / b.pitchY));
        if (r >= kRows) continue;
        const float shift = r % 2 ? b.oddShift : 0;
        const int c = int(std::lround((p.x - b.x[0] - shift) / b.pitchX));
        for (int dr = -1; dr <= 1; ++dr)
            for (int dc = -1; dc <= 1; ++dc) {
                const int nr = r + dr, nc = c + dc;
                if (nr < 0 || nr >= kRows || nc < 0 || nc >= kColumns) continue;
                const std::size_t n = std::size_t(b.at(nr, nc));
                const float dx = b.x[n] - p.x, dy = b.y[n] - p.y;
                if (b.busy[n] && dx * dx + dy * dy < touch * touch) return int(n);
            }
    }
    return -1;
}

void AimFloor(benchmark::State& state) {
    Game g;
    const FlatBoard board(*creatorBall::Instance);
    const platform::Vec2 from = DrawLine::Instance->object().position().xy();
    float angle = -kWidestAngle;
    for (auto _ : state) {
        angle = angle > kWidestAngle ? -kWidestAngle : angle + kAngleStep;
        const float rad = angle * platform::kPi / 180;
        benchmark::DoNotOptimize(castFloor(board, from, {std::sin(rad), std::cos(rad)}));
    }
}
BENCHMARK(AimFloor)->Unit(benchmark::kMicrosecond);

// A real move on the full board: a bubble of the lowest row's colour shot at the middle of that
// row lands under it and pops its group. Runs until the step before the game's own sweep would
// start, and keeps that sweep from running: the caller times it.
struct AfterAShot : bench::FullBoardGame {
    AfterAShot() : FullBoardGame(fullBoard()) {}
    void shootAndStopBeforeTheSweep() {
        driver.openLevel(1);
        driver.waitForStillBoard();
        // What the sweep kept of the board, as the last move's sweep leaves it when the board
        // did not scroll after it.
        mainscript::Instance->destroyAloneBall();
        driver.waitForStillBoard();
        tools::BoardBubble lowest{};
        for (const tools::BoardBubble& b : tools::boardBubbles())
            if (b.row > lowest.row || (b.row == lowest.row && std::abs(b.col - kColumns / 2) < std::abs(lowest.col - kColumns / 2)))
                lowest = b;
        driver.color(1 + (lowest.row / 2 + lowest.col / 2) % 4);  // the colour fullBoard gave the cell
        driver.aimAt(lowest.bubble->object().position().xy());
        engine.advance(0.1);
        driver.release();
        creatorBall& builder = *creatorBall::Instance;
        const float step = engine.time().fixedDeltaTime();
        for (int frame = 0; frame < 1000; ++frame) {
            if (builder.ballDestroy == BallDestroyType::Destroy && builder.elapsedTime <= 1.5f * step) {
                builder.ballDestroy = BallDestroyType::None;
                builder.elapsedTime = -1;
                return;
            }
            engine.frame(step);
        }
        std::abort();  // the shot never popped: the board or the aim is not what this expects
    }
};

void SweepAfterAShotGame(benchmark::State& state) {
    AfterAShot g;
    for (auto _ : state) {
        state.PauseTiming();
        g.shootAndStopBeforeTheSweep();
        state.ResumeTiming();
        mainscript::Instance->destroyAloneBall();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(SweepAfterAShotGame)->Unit(benchmark::kMicrosecond)->Iterations(100);

void SweepAfterAShotFloor(benchmark::State& state) {
    AfterAShot g;
    g.shootAndStopBeforeTheSweep();
    timeFlatSweep(state, FlatBoard(*creatorBall::Instance));
}
BENCHMARK(SweepAfterAShotFloor)->Unit(benchmark::kMicrosecond);

// The move's own sweep done, the board scrolled down to its new lowest row: the next sweep reads
// every bubble again.
void SweepAfterAScrollGame(benchmark::State& state) {
    AfterAShot g;
    for (auto _ : state) {
        state.PauseTiming();
        g.shootAndStopBeforeTheSweep();
        mainscript::Instance->destroyAloneBall();
        g.driver.runUntilMoveEnds();
        g.driver.waitForStillBoard();
        state.ResumeTiming();
        mainscript::Instance->destroyAloneBall();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(SweepAfterAScrollGame)->Unit(benchmark::kMicrosecond)->Iterations(40);

void SweepAfterAScrollFloor(benchmark::State& state) {
    AfterAShot g;
    g.shootAndStopBeforeTheSweep();
    mainscript::Instance->destroyAloneBall();
    g.driver.runUntilMoveEnds();
    g.driver.waitForStillBoard();
    timeFlatSweep(state, FlatBoard(*creatorBall::Instance));
}
BENCHMARK(SweepAfterAScrollFloor)->Unit(benchmark::kMicrosecond);

} // namespace
