// Fitting the scenes to the screen: the map camera's zoom, the canvas scaling rule, widgets kept
// clear of a notch, and the play backdrop chosen by level.
#include "support/headless.h"

#include "content/content.h"
#include "map/AutoOpenWindowPlay.h"
#include "platform/camera.h"
#include "platform/render.h"
#include "platform/store.h"
#include "platform/widget.h"
#include "screen/BackGroundChange.h"
#include "screen/CameraSize.h"
#include "screen/ScreenSafeHelper.h"
#include "tools/PlayDriver.h"

#include <string>

namespace {

struct Screens : testsupport::HeadlessEngine {
    void SetUp() override {
        engine.setLogQuiet(true);
        content::registerAll(engine, false);
        AutoOpenWindowPlay::openApp = false;
    }
    void TearDown() override { AutoOpenWindowPlay::openApp = false; }
    void screen(int w, int h, platform::Rect safe = {}) {
        engine.input().setScreen(w, h, 160);
        engine.input().setSafeArea(safe);
    }
    void openMap() {
        engine.openScene("map");
        frames(2);
    }
    platform::Rect rectOf(const char* path) { return engine.findPath(path)->get<platform::Widget>()->screenRect(); }
};

TEST_F(Screens, ThePlayBackdropChangesEveryFiveLevelsInCyclesOfTwenty) {
    const std::pair<int, int> cases[] = {{1, 0}, {5, 0}, {6, 1}, {10, 1}, {11, 2}, {16, 3}, {20, 3}, {21, 0}, {26, 1}, {40, 0}};
    for (auto [level, picture] : cases) EXPECT_EQ(BackGroundChange::pictureFor(level), picture) << level;
    // In the play scene, as the player sees it.
    tools::PlayDriver driver(engine);
    for (auto [level, sprite] : {std::pair{6, "background_2"}, std::pair{20, "background_4"}, std::pair{21, "background_1"}}) {
        ASSERT_TRUE(driver.openLevel(level));
        EXPECT_EQ(engine.find("Background")->get<platform::SpriteRenderer>()->sprite, sprite) << level;
    }
}

TEST_F(Screens, TheMapCameraFollowsTheScreensShapeOnlyOnTheMap) {
    EXPECT_FLOAT_EQ(CameraSize::aspect(1080, 1920), 1.78f);
    EXPECT_FLOAT_EQ(CameraSize::aspect(768, 1024), 1.33f);
    EXPECT_FLOAT_EQ(roundTwoDecimals(0.125f), 0.12f) << "halves go to even";
    screen(1080, 1920);
    openMap();
    EXPECT_NEAR(engine.mainCamera()->halfHeight, 7.0844f, 1e-4f);
    // Whatever the shape, the map shows about the same width.
    for (auto [w, h] : {std::pair{540, 1170}, std::pair{768, 1024}}) {
        screen(w, h);
        frames(1);
        EXPECT_NEAR(engine.mainCamera()->halfWidth(w, h), 3.98f, 0.03f) << w << "x" << h;
    }
    // The same sizer on a play camera leaves it alone.
    tools::PlayDriver driver(engine);
    ASSERT_TRUE(driver.openLevel(1));
    platform::Camera* play = engine.mainCamera();
    const float before = play->halfHeight;
    play->object().add<CameraSize>();
    frames(1);
    EXPECT_EQ(play->halfHeight, before);
}

TEST_F(Screens, WideAndTabletScreensMatchTheCanvasHalfAndHalf) {
    EXPECT_TRUE(CanvasScalerRule::matchesHalf(2000, 2600));
    EXPECT_TRUE(CanvasScalerRule::matchesHalf(768, 1024));
    EXPECT_FALSE(CanvasScalerRule::matchesHalf(1500, 2000));
    EXPECT_FALSE(CanvasScalerRule::matchesHalf(768, 1000));
}

TEST_F(Screens, ANotchPushesTheMapsTopBarDownByItsHeight) {
    // 9:19.5 with an 88-pixel notch: the bar's top meets the safe area's top.
    screen(540, 1170, {0, 0, 540, 1082});
    openMap();
    platform::Rect bar = rectOf("Canvas/TopBar");
    EXPECT_NEAR(bar.y + bar.height, 1082, 0.5f);
    // No notch: the bar stays at the top of the screen.
    screen(540, 1170);
    frames(1);
    bar = rectOf("Canvas/TopBar");
    EXPECT_NEAR(bar.y + bar.height, 1170, 0.5f);
}

TEST_F(Screens, TheSafeAreaShiftIsDividedByTheRatioButNeverByZero) {
    screen(540, 960, {0, 0, 540, 900});
    openMap();
    platform::Object& o = engine.create("Widget", engine.find("Canvas"));
    o.add<platform::Widget>();
    auto& fit = o.add<ScreenSafeHelper>();
    const float scale = o.get<platform::Widget>()->frame().scale.y;
    fit.ratio = 1;
    fit.addDistanceAndroid = 1;
    EXPECT_NEAR(fit.GetTallScreenSafe().y, -60 / scale, 1e-3f) << "the divisor falls back to 1";
    fit.ratio = 3;
    EXPECT_NEAR(fit.GetTallScreenSafe().y, -30 / scale, 1e-3f);
    EXPECT_NEAR(fit.GetWideScreenSafe().x, 0, 1e-3f) << "no side cut-outs";
}

} // namespace
