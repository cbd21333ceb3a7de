#pragma once
// Test fixtures on the headless engine: no window, no audio device, store in memory, manual time.
#include "platform/engine.h"

#include <gtest/gtest.h>

namespace testsupport {

struct HeadlessEngine : ::testing::Test {
    platform::Engine engine{platform::Engine::headless()};

    void frames(int n) { engine.frames(n); }
    void advance(double seconds) { engine.advance(seconds); }

    // The pointer, in world coordinates of the main camera (screen pixels if there is none).
    platform::Vec2 toScreen(platform::Vec2 world) { return engine.worldToScreen(world); }
    void press(platform::Vec2 world) { engine.input().pointerDown(toScreen(world)); }
    void drag(platform::Vec2 world) { engine.input().pointerMove(toScreen(world)); }
    void release(platform::Vec2 world) { engine.input().pointerUp(toScreen(world)); }
    void pressScreen(platform::Vec2 screen) { engine.input().pointerDown(screen); }
    void releaseScreen(platform::Vec2 screen) { engine.input().pointerUp(screen); }
};

} // namespace testsupport
