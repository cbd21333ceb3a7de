// Fitting the scenes to the screen: the map camera's zoom, the canvas scaling rule, widgets kept
// clear of a notch, the play screen's top bar, foot and pots on screens of every shape, and the
// play backdrop chosen by level.
#include "support/headless.h"

#include "bubble/ball.h"
#include "content/content.h"
#include "content/loadingContent.h"
#include "creatures/Pot.h"
#include "level/LevelData.h"
#include "map/LevelsMap.h"
#include "map/MapCamera.h"
#include "map/MapLevel.h"
#include "platform/camera.h"
#include "platform/render.h"
#include "platform/store.h"
#include "platform/widget.h"
#include "screen/BackGroundChange.h"
#include "screen/CanvasScalerRule.h"
#include "screen/CameraSize.h"
#include "screen/ScreenSafeHelper.h"
#include "tools/PlayDriver.h"

#include <string>

namespace {

struct Screens : testsupport::HeadlessEngine {
    void SetUp() override {
        engine.setLogQuiet(true);
        content::registerAll(engine, false);
    }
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

// Every shipped board as it stands when its level opens: the boost buttons and the lives and gems
// beside the launcher cover no bubble of it. On a phone every board; on a 3:4 tablet the boards that
// hang from the top (the largest Rounded rings come down beside the launcher there).
TEST_F(Screens, TheBoostButtonsAndTheWalletCoverNoBubbleOfAnyBoard) {
    tools::PlayDriver driver(engine);
    const int levels = content::shippedLevelCount(engine);
    ASSERT_GE(levels, 1);
    struct Shape {
        int w, h;
        bool rounded;
    };
    for (const Shape shape : {Shape{540, 960, true}, Shape{768, 1024, false}}) {
        screen(shape.w, shape.h);
        for (int level = 1; level <= levels; ++level) {
            ASSERT_TRUE(driver.openLevel(level)) << level;
            if (!shape.rounded && LevelData::mode == ModeGame::Rounded) continue;
            driver.waitForStillBoard();
            std::vector<std::pair<std::string, platform::Rect>> covers = {{"Wallet", rectOf("Canvas/Wallet")}};
            for (platform::Object* b : engine.findPath("Canvas/Boosts")->children())
                covers.emplace_back(b->name(), b->get<platform::Widget>()->screenRect());
            for (const tools::BoardBubble& b : tools::boardBubbles()) {
                const platform::Vec2 at = engine.worldToScreen(b.bubble->object().position().xy());
                const float r = engine.worldToScreen(b.bubble->object().position().xy() + platform::Vec2{0.45f, 0}).x - at.x;
                for (const auto& [name, c] : covers) {
                    const bool covered = at.x + r > c.x && at.x - r < c.x + c.width && at.y + r > c.y && at.y - r < c.y + c.height;
                    EXPECT_FALSE(covered) << shape.w << "x" << shape.h << " level " << level << ": " << name
                                          << " over row " << b.row << " column " << b.col;
                }
            }
        }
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

// Turning the phone keeps the level the map was showing on screen: a landscape view is far
// shorter, and the bottom of the map (level 1) would be left below it.
TEST_F(Screens, TurningTheScreenKeepsTheLevelInViewOnTheMap) {
    engine.store().setInt("FirstLoginApp", 1);
    auto onScreen = [&](int level, int w, int h) {
        const platform::Vec2 at = engine.worldToScreen(LevelsMap::_instance->GetLevel(level)->pivot());
        return at.x > 0 && at.x < float(w) && at.y > 0 && at.y < float(h);
    };
    struct Turn { int fromW, fromH, toW, toH; };
    for (const Turn t : {Turn{540, 960, 1280, 720}, Turn{1280, 720, 540, 960}, Turn{1080, 2340, 2340, 1080}}) {
        screen(t.fromW, t.fromH);
        openMap();
        ASSERT_TRUE(onScreen(1, t.fromW, t.fromH)) << t.fromW << "x" << t.fromH;
        screen(t.toW, t.toH);
        frames(2);
        EXPECT_TRUE(onScreen(1, t.toW, t.toH)) << t.fromW << "x" << t.fromH << " -> " << t.toW << "x" << t.toH;
        // And back, where it was.
        screen(t.fromW, t.fromH);
        frames(2);
        EXPECT_TRUE(onScreen(1, t.fromW, t.fromH)) << t.toW << "x" << t.toH << " -> " << t.fromW << "x" << t.fromH;
    }
}

TEST_F(Screens, WideAndTabletScreensMatchTheCanvasHalfAndHalfOthersFitTheLayout) {
    struct Case { int w, h; float factor; };
    const Case cases[] = {{2000, 2600, 0.5f}, {768, 1024, 0.5f}, {540, 1170, 0}, {540, 960, 0}, {1500, 2000, 1},
                          {768, 1000, 1}, {600, 800, 1}};
    for (const Case& c : cases) EXPECT_EQ(CanvasScalerRule::factorFor(c.w, c.h), c.factor) << c.w << "x" << c.h;
    // Every window of the map then lies on the screen, whatever its shape.
    for (auto [w, h] : {std::pair{540, 1170}, std::pair{600, 800}, std::pair{768, 1024}}) {
        screen(w, h);
        openMap();
        const platform::Rect panel = rectOf("Canvas/MenuPlay/Panel");
        EXPECT_GE(panel.x, 0) << w << "x" << h;
        EXPECT_LE(panel.x + panel.width, float(w)) << w << "x" << h;
        EXPECT_GE(panel.y, 0) << w << "x" << h;
        EXPECT_LE(panel.y + panel.height, float(h)) << w << "x" << h;
    }
}

// What a player sees of the board: every bubble and the cannon inside the screen, clear of notches.
struct PlayField : Screens {
    tools::PlayDriver driver{engine};
    void expectWhole(const char* when) {
        const platform::Rect safe = engine.input().safeArea();
        const platform::Rect hud = rectOf("Canvas/HUD");
        int seen = 0;
        for (ball* b : engine.findAll<ball>()) {
            const platform::Vec2 p = engine.worldToScreen(b->object().position().xy());
            EXPECT_GT(p.x, safe.x) << when;
            EXPECT_LT(p.x, safe.x + safe.width) << when;
            EXPECT_LT(p.y, hud.y) << when << ": under the top bar";
            ++seen;
        }
        EXPECT_GT(seen, 10) << when;
        EXPECT_GT(engine.worldToScreen(driver.cannonPosition()).y, safe.y) << when;
        // The bar's art reaches a few pixels above its own top edge.
        EXPECT_NEAR(hud.y + hud.height, safe.y + safe.height, 10) << when << ": the bar under the notch";
        // Its counts on the screen, and the goal icon (a world sprite) in the bar beside its count.
        for (const char* text : {"Canvas/HUD/Target", "Canvas/HUD/Moves", "Canvas/HUD/Scores"}) {
            const platform::Rect r = rectOf(text);
            EXPECT_GE(r.x, safe.x) << when << " " << text;
            EXPECT_LE(r.x + r.width, safe.x + safe.width) << when << " " << text;
        }
        const platform::Object& icon = *engine.find("TargetsImage");
        const platform::SpriteInfo* picture = engine.sprites().find(icon.get<platform::SpriteRenderer>()->sprite);
        ASSERT_NE(picture, nullptr) << when;
        const platform::Vec2 halfSize = picture->size * icon.lossyScale().x * 0.5f;
        const platform::Vec2 left = engine.worldToScreen(icon.position().xy() - halfSize);
        const platform::Vec2 right = engine.worldToScreen(icon.position().xy() + halfSize);
        EXPECT_GE(left.x, safe.x) << when << ": the goal icon";
        EXPECT_LT(right.x, rectOf("Canvas/HUD/Target").x + 10) << when << ": the goal icon beside its count";
        EXPECT_GE(left.y, hud.y) << when << ": the goal icon in the bar";
        EXPECT_LE(right.y, hud.y + hud.height) << when << ": the goal icon in the bar";
        // The pots in the bottom right corner, whole.
        int pots = 0;
        for (Pot* pot : engine.findAll<Pot>()) {
            const platform::Object& o = pot->object();
            const float half = engine.sprites().find("pot")->size.x * o.lossyScale().x / 2;
            EXPECT_GE(engine.worldToScreen(o.position().xy() - platform::Vec2{half, 0}).x, safe.x) << when << ": pot";
            EXPECT_LE(engine.worldToScreen(o.position().xy() + platform::Vec2{half, 0}).x, safe.x + safe.width) << when << ": pot";
            ++pots;
        }
        EXPECT_EQ(pots, 2) << when;
    }
};

TEST_F(PlayField, TheTopBarAndItsGoalIconFitScreensOfEveryShape) {
    struct Case {
        const char* name;
        int w, h;
        platform::Rect safe;
    };
    for (const Case& c : {Case{"9:16", 540, 960, {}}, Case{"9:19.5 with a notch", 540, 1170, {0, 34, 540, 1048}},
                          Case{"9:21", 540, 1260, {}}, Case{"3:4", 768, 1024, {}}}) {
        screen(c.w, c.h, c.safe);
        ASSERT_TRUE(driver.openLevel(1));
        expectWhole(c.name);
    }
}

TEST_F(PlayField, StaysWholeWithANotchAndWhenTheWindowChangesShape) {
    screen(540, 1170, {0, 34, 540, 1048});
    ASSERT_TRUE(driver.openLevel(1));
    expectWhole("notch");
    screen(540, 720);
    frames(2);
    expectWhole("wider");
    screen(400, 960);
    frames(2);
    expectWhole("narrower");
}

// The hedge along the foot of the play screen: 3.98 times width over height, on the view's bottom
// edge, also after the window changes shape and the camera zooms out for it.
TEST_F(PlayField, TheBottomDecorationGrowsWithTheScreensWidthAndStaysOnItsFoot) {
    screen(1080, 1920);
    ASSERT_TRUE(driver.openLevel(1));
    struct Case {
        int w, h;
        float scale;
    };
    for (const Case& c : {Case{1080, 1920, 2.2288f}, Case{540, 1170, 1.8308f}, Case{540, 720, 2.985f}, Case{400, 960, 1.6716f}}) {
        screen(c.w, c.h);
        frames(2);
        const platform::Object* hedge = engine.find("BottomDecoration");
        ASSERT_NE(hedge, nullptr);
        EXPECT_NEAR(hedge->localScale().x, c.scale, 1e-4f) << c.w << "x" << c.h;
        EXPECT_NEAR(engine.worldToScreen(hedge->position().xy()).y, 0, 0.5f) << c.w << "x" << c.h;
    }
}

TEST_F(Screens, ANotchPushesTheMapsTopBarDownByItsHeight) {
    // 9:19.5 with an 88-pixel notch: the bar's top meets the safe area's top.
    screen(540, 1170, {0, 0, 540, 1082});
    openMap();
    platform::Rect bar = rectOf("Canvas/TopBar");
    EXPECT_NEAR(bar.y + bar.height, 1082, 0.5f);
    // A cut-out at the bottom only leaves the bar at the top.
    screen(540, 1170, {0, 34, 540, 1136});
    frames(1);
    bar = rectOf("Canvas/TopBar");
    EXPECT_NEAR(bar.y + bar.height, 1170, 0.5f);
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
