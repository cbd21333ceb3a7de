// One play field in every window: from a tall phone with a notch to a desktop's landscape window,
// every cannon angle lands where its ghost showed and costs one move, and a window resized in play
// shows what a level started at that size shows.
#include "support/playScene.h"

#include "launcher/ShootFx.h"
#include "level/LevelData.h"
#include "level/creatorBall.h"
#include "platform/camera.h"
#include "tools/PlayDriver.h"

#include <ostream>
#include <string>
#include <tuple>

using platform::Vec2;

namespace {

struct Shape {
    const char* name;
    int width, height;
    float notchTop = 0, notchBottom = 0;
};
// Window sizes: a window wider than 3:4 gives the game a 3:4 screen in its middle.
const Shape kShapes[] = {
    {"Phone540x960", 540, 960},   {"TallPhone720x1560WithANotch", 720, 1560, 100, 40},
    {"Tablet768x1024", 768, 1024}, {"Square1000x1000", 1000, 1000},
    {"Desktop1280x720", 1280, 720}, {"Fullscreen1920x1080", 1920, 1080}, {"Phone9x21", 540, 1260},
};
// Level 1 is Vertical, level 12 the first Key level.
constexpr int kVerticalLevel = 1, kKeyLevel = 12;

struct ShapeScene : testsupport::PlayScene {
    tools::PlayDriver driver{engine};
    ShapeScene() { engine.setLogQuiet(true); }
    void window(const Shape& s) {
        engine.input().setWindow(s.width, s.height, 160);
        if (s.notchTop > 0 || s.notchBottom > 0) engine.input().setSafeInsets(s.notchTop, s.notchBottom, 0, 0);
        else engine.input().setSafeArea({});
    }
};

struct ShapeCase {
    Shape shape;
    int level;
};
void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.shape.name << " level " << c.level; }
struct EveryAngleInEveryWindow : ShapeScene, ::testing::WithParamInterface<ShapeCase> {};

TEST_P(EveryAngleInEveryWindow, RestsInTheGhostsCellHangsOrPopsForOneMove) {
    const ShapeCase& c = GetParam();
    window(c.shape);
    for (int degrees = -65; degrees <= 65; degrees += 5) {
        ASSERT_TRUE(driver.openLevel(c.level));
        driver.waitForStillBoard();
        const float before = LevelData::limitAmountDisplay;
        const tools::ShotRecord shot = driver.shoot(float(degrees));
        ASSERT_TRUE(shot.fired) << degrees;
        ASSERT_TRUE(shot.predicted.has_value()) << degrees << ": no ghost";
        if (shot.popped == 0) {
            ASSERT_TRUE(shot.rest.has_value()) << degrees << ": the shot vanished";
            EXPECT_EQ(*shot.rest, *shot.predicted)
                << degrees << ": rest " << shot.rest->row << "," << shot.rest->col << ", ghost " << shot.predicted->row
                << "," << shot.predicted->col;
            EXPECT_EQ(shot.fell, 0) << degrees << ": a shot that popped nothing fell";
        }
        EXPECT_EQ(LevelData::limitAmountDisplay, before - 1) << degrees;
        EXPECT_EQ(shot.movesLost, 0) << degrees;
    }
}

std::vector<ShapeCase> everyShapeAndLevel() {
    std::vector<ShapeCase> cases;
    for (const Shape& s : kShapes)
        for (int level : {kVerticalLevel, kKeyLevel}) cases.push_back({s, level});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Windows, EveryAngleInEveryWindow, ::testing::ValuesIn(everyShapeAndLevel()),
                         [](const ::testing::TestParamInfo<ShapeCase>& p) {
                             return std::string(p.param.shape.name) + (p.param.level == kKeyLevel ? "Key" : "Vertical");
                         });

// What the player sees of the field: the cannon, the lattice's corners and the walls, in pixels.
struct Picture {
    Vec2 cannon, topLeftCell, topRightCell, backdropScale;
    float cellPixels;
};

using LiveResize = ShapeScene;

Picture picture(platform::Engine& engine) {
    const creatorBall& builder = *creatorBall::Instance;
    const Vec2 left = builder.GetSquare(0, 0)->position().xy(), right = builder.GetSquare(0, 10)->position().xy();
    const platform::Object* backdrop = engine.find("Background");
    return {engine.worldToScreen(ShootFx::instance->cannon_head->position().xy()), engine.worldToScreen(left),
            engine.worldToScreen(right), backdrop->localScale().xy(),
            engine.worldToScreen(right).x - engine.worldToScreen(builder.GetSquare(0, 9)->position().xy()).x};
}

void expectSame(const Picture& a, const Picture& b, const std::string& when) {
    for (auto [x, y, what] : {std::tuple{a.cannon, b.cannon, "cannon"}, std::tuple{a.topLeftCell, b.topLeftCell, "top left"},
                              std::tuple{a.topRightCell, b.topRightCell, "top right"},
                              std::tuple{a.backdropScale, b.backdropScale, "backdrop"}}) {
        EXPECT_NEAR(x.x, y.x, 0.5f) << when << ": " << what;
        EXPECT_NEAR(x.y, y.y, 0.5f) << when << ": " << what;
    }
    EXPECT_NEAR(a.cellPixels, b.cellPixels, 0.05f) << when;
}

TEST_F(LiveResize, ShowsWhatAFreshStartAtThatSizeShows) {
    window(kShapes[0]);
    ASSERT_TRUE(driver.openLevel(kVerticalLevel));
    driver.waitForStillBoard();
    // Both ways: wider, taller, and with a notch.
    for (const Shape& s : {kShapes[5], kShapes[1], Shape{"VeryTall400x1000", 400, 1000}, kShapes[2]}) {
        window(s);
        frames(2);
        const Picture resized = picture(engine);
        ASSERT_TRUE(driver.openLevel(kVerticalLevel));
        driver.waitForStillBoard();
        expectSame(resized, picture(engine), s.name);
        // The cannon stands at the bottom of the screen in every window.
        EXPECT_LT(resized.cannon.y, 0.12f * float(s.height)) << s.name << ": the cannon above an empty band";
    }
}

} // namespace
