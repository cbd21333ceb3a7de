// Queries over a full board: 781 box cells and 700 circle bubbles on a scrolling container.
#include "platform/engine.h"
#include "platform/physics.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

using platform::Vec2;
using platform::Vec3;

constexpr int kColumns = 11;
constexpr int kRows = 71;  // 781 cells
constexpr int kBubbles = 700;
constexpr float kPitch = 0.5f;
constexpr int kBubbleLayer = 9;
constexpr int kCellLayer = 10;

// The engine holds the objects; container is a plain pointer to one of them and is valid only as
// long as the Board lives.
struct Board {
    platform::Engine engine{platform::Engine::headless()};
    platform::Object* container = nullptr;
    std::vector<Vec2> cellCentres;

    Board() {
        container = &engine.create("-Meshes");
        // About 0.433. With odd rows shifted by 0.25, the nearest centres in adjacent rows are
        // also 0.5 apart, so bubbles of radius 0.25 just touch.
        const float rowHeight = kPitch * std::sqrt(3.0f) / 2;
        for (int row = 0; row < kRows; ++row)
            for (int col = 0; col < kColumns; ++col) {
                // Column 5 of an even row lies at x = 0. Rows go down from y = 4 to about -26.3.
                Vec2 at{(float(col) - 5 + (row % 2 ? 0.5f : 0.0f)) * kPitch, 4 - float(row) * rowHeight};
                cellCentres.push_back(at);
                platform::Object& cell = engine.create("Box", container);
                cell.setLayer(kCellLayer);
                cell.setLocalPosition(Vec3{at});
                auto& box = cell.add<platform::BoxCollider>();
                box.setSize({kPitch, kPitch});
                box.setTrigger(true);
                // The count already includes this cell, so the first 700 cells get a bubble: rows
                // 0 to 62 and seven cells of row 63. The last 81 have only their box.
                if (cellCentres.size() > kBubbles) continue;
                platform::Object& ball = engine.create("ball", container);
                ball.setLayer(kBubbleLayer);
                ball.setLocalPosition(Vec3{at});
                auto& circle = ball.add<platform::CircleCollider>();
                circle.setRadius(kPitch / 2);
                circle.setTrigger(true);
            }
    }
};

void OverlapCircleAmongCells(benchmark::State& state) {
    Board board;
    std::size_t i = 0, found = 0;
    for (auto _ : state) {
        Vec2 at = board.cellCentres[i++ % board.cellCentres.size()];
        // A circle of 0.3 meets bubbles of radius 0.25 with centres closer than 0.55, so the
        // neighbours 0.5 away are found as well.
        auto hits = board.engine.physics().overlapCircle(
            at, 0.3f, platform::layerBit(kBubbleLayer) | platform::layerBit(kCellLayer));
        found += hits.size();
        benchmark::DoNotOptimize(hits.data());
    }
    // kAvgIterations divides the sum by the iterations, giving colliders found per query.
    state.counters["found"] = benchmark::Counter(double(found), benchmark::Counter::kAvgIterations);
}
BENCHMARK(OverlapCircleAmongCells);

// The board scrolls a little before every query, so each one places all 1481 colliders first.
void OverlapCircleAfterScroll(benchmark::State& state) {
    Board board;
    std::size_t i = 0;
    for (auto _ : state) {
        // The offset grows by 0.001 up to 0.099, then returns to 0. It must differ from the
        // previous one, or the colliders would already be in place. i is advanced only on the next
        // line.
        board.container->setLocalPosition({0, 0.001f * float(i % 100), 0});
        Vec2 at = board.cellCentres[i++ % board.cellCentres.size()];
        auto hits = board.engine.physics().overlapCircle(at, 0.3f, platform::layerBit(kBubbleLayer));
        benchmark::DoNotOptimize(hits.data());
    }
}
BENCHMARK(OverlapCircleAfterScroll);

// An aim line from the launcher across the whole board, every collider it crosses.
void LineCastAcrossField(benchmark::State& state) {
    Board board;
    std::size_t i = 0, found = 0;
    for (auto _ : state) {
        // The far end moves from x = -2.5 to 2.45 in 100 steps. The line starts below the lowest
        // row and ends above the top one.
        float x = -2.5f + 0.05f * float(i++ % 100);
        auto hits = board.engine.physics().lineCast({0, -30}, {x, 6}, platform::layerBit(kBubbleLayer));
        found += hits.size();
        benchmark::DoNotOptimize(hits.data());
    }
    state.counters["hits"] = benchmark::Counter(double(found), benchmark::Counter::kAvgIterations);
}
BENCHMARK(LineCastAcrossField);

} // namespace
