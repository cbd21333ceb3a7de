// The engine's own cost per frame: behaviours, routines and tweens on a board-sized scene.
#include "platform/engine.h"

#include <benchmark/benchmark.h>

namespace {

struct Spinner final : platform::Behaviour {
    float angle = 0;
    void update() override { angle += engine().time().deltaTime(); }
    // Never finishes: it wakes, then waits another 0.05 s, so each object keeps a suspended
    // routine for the engine to look after in every frame.
    platform::Routine pulse() {
        for (;;) co_await platform::wait(0.05);
    }
};

void FrameWithManyBehaviours(benchmark::State& state) {
    platform::Engine engine{platform::Engine::headless()};
    platform::Object& board = engine.create("-Ball");
    for (int i = 0; i < state.range(0); ++i) {
        platform::Object& o = engine.create("ball", &board);
        auto& s = o.add<Spinner>();
        s.start(s.pulse());
    }
    // Two frames go by untimed, so first-frame work stays out of the measurement.
    engine.frames(2);
    for (auto _ : state) engine.frame(platform::Engine::kHeadlessFrame);
}
BENCHMARK(FrameWithManyBehaviours)->Arg(100)->Arg(800);

void CreateAndRemoveObjects(benchmark::State& state) {
    platform::Engine engine{platform::Engine::headless()};
    for (auto _ : state) {
        // One iteration is 100 create and remove pairs plus the frame after them, so clean-up the
        // engine leaves to the frame is timed too.
        for (int i = 0; i < 100; ++i) engine.remove(engine.create("shard"));
        engine.frame(platform::Engine::kHeadlessFrame);
    }
}
BENCHMARK(CreateAndRemoveObjects);

} // namespace
