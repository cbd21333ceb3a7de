/*
 * Checks the mapping between screen pixels and world units, both ways, for a camera at a known
 * place, and the plain pass-through when there is no camera.
 */
#include "support/headless.h"

#include "platform/camera.h"

namespace {

using platform::Vec2;

struct ScreenPoint {
    const char* name;
    int width, height;
    Vec2 screen;
    Vec2 world;
};

struct ScreenToWorld : testsupport::HeadlessEngine, ::testing::WithParamInterface<ScreenPoint> {
    ScreenToWorld() {
        platform::Object& camera = engine.create("Main Camera");
        camera.add<platform::Camera>().halfHeight = 5;
        camera.setPosition(platform::Vec3{1, 2, -10});
    }
};

// Camera at (1, 2), 5 units above and below; a 540 x 960 screen is 2.8125 units to each side.
TEST_P(ScreenToWorld, FollowsTheCameraAndTheScreenShape) {
    const ScreenPoint& c = GetParam();
    engine.input().setScreen(c.width, c.height, 160);
    Vec2 world = engine.screenToWorld(c.screen);
    EXPECT_NEAR(world.x, c.world.x, 1e-4f);
    EXPECT_NEAR(world.y, c.world.y, 1e-4f);
    // The way back has to land on the pixel it came from, so the two mappings are inverses.
    Vec2 back = engine.worldToScreen(world);
    EXPECT_NEAR(back.x, c.screen.x, 1e-3f);
    EXPECT_NEAR(back.y, c.screen.y, 1e-3f);
}

// Pixels start at the bottom left. In the last row the half width is 5 * 1920 / 1080 = 8.889;
// pixel 480 is a quarter across, so x is 1 - 4.444, and 270 is a quarter up, so y is 2 - 2.5 =
// -0.5.
INSTANTIATE_TEST_SUITE_P(Screens, ScreenToWorld, ::testing::Values(
    ScreenPoint{"CentreIsTheCamera", 540, 960, {270, 480}, {1, 2}},
    ScreenPoint{"BottomLeftCorner", 540, 960, {0, 0}, {1 - 2.8125f, -3}},
    ScreenPoint{"TopRightCorner", 540, 960, {540, 960}, {1 + 2.8125f, 7}},
    ScreenPoint{"DoubleDensitySameWorld", 1080, 1920, {1080, 1920}, {1 + 2.8125f, 7}},
    ScreenPoint{"SquareScreenShowsMoreAcross", 960, 960, {0, 480}, {-4, 2}},
    ScreenPoint{"WideScreenQuarter", 1920, 1080, {480, 270}, {1 - 4.4444447f, -0.5f}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(ScreenToWorldWithoutCamera, ScreenPixelsPassThrough) {
    platform::Engine engine{platform::Engine::headless()};
    EXPECT_EQ(engine.screenToWorld({12, 34}), (Vec2{12, 34}));
}

} // namespace
