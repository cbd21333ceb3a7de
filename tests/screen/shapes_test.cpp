// One play field in every window: from a tall phone with a notch to a desktop's landscape window,
// every cannon angle lands where its ghost showed and costs one move, and a window resized in play
// shows what a level started at that size shows.
#include "support/playScene.h"

#include "launcher/ShootFx.h"
#include "level/LevelData.h"
#include "level/creatorBall.h"
#include "platform/camera.h"
#include "tools/PlayDriver.h"

#include <cstdint>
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

// A Rounded board turned by a landing carries the ends of its rows past the side walls: the aim
// line may meet the board's edge where no cell a shot can reach is free. This board (a level whose
// shots were lost so) turns 41 degrees on its first shot; at -38 degrees the line then met its left
// edge and the ghost showed a cell behind the wall.
const char* const kTurningRoundedBoard = R"(MODE 1
SIZE 11/13
LIMIT 0/23
COLOR LIMIT 5
STARS 6700/8250/9750
TARGET 1
0 0 2 2 2 4 4 4 4 0 0
0 2 1 1 2 3 3 3 4 0 0
0 2 1 1 1 3 3 3 4 4 0
2 1 1 3 1 1 4 4 4 4 0
2 1 1 1 1 4 4 6 3 1 4
1 1 1 3 3 4 4 3 3 1 0
1 4 4 3 2 7 3 4 4 4 2
4 5 1 1 1 4 3 4 4 2 0
2 5 5 1 1 1 2 4 4 2 2
2 2 4 2 2 1 2 6 4 4 0
0 3 20 2 6 1 1 4 4 4 0
0 3 5 1 4 2 2 3 2 0 0
0 0 20 1 2 3 5 5 2 0 0
)";
// The game's draws that give the launcher the colours of that game.
constexpr std::uint64_t kTurningSeed = 1034;

void PrintTo(const Shape& s, std::ostream* os) { *os << s.name; }
struct TurnedRoundedBoard : ShapeScene, ::testing::WithParamInterface<Shape> {
    void turnTheBoard() {
        engine.random().setSeed(kTurningSeed);
        engine.resources().addText("Levels/" + std::to_string(kTestLevel), kTurningRoundedBoard);
        ASSERT_TRUE(driver.openLevel(kTestLevel));
        const tools::ScriptParse turn = tools::parseScript("wait 0.1\nshoot 9\nwait 10\nswap\nwait 0.1\n");
        std::string error;
        ASSERT_TRUE(tools::runScript(driver, turn.commands, error)) << error;
    }
};

// Where the line meets the board a ghost shows the cell the shot rests in, or, where no cell can
// hold it, no ghost promises one; either way the shot costs its move and no more.
TEST_P(TurnedRoundedBoard, EveryAngleRestsInItsGhostsCellOrShowsNoGhost) {
    window(GetParam());
    std::vector<int> angles{-38};  // where the ghost stood behind the wall
    for (int degrees = -65; degrees <= 65; degrees += 5) angles.push_back(degrees);
    int ghosts = 0;
    for (int degrees : angles) {
        ASSERT_NO_FATAL_FAILURE(turnTheBoard());
        const float before = LevelData::limitAmountDisplay;
        const tools::ShotRecord shot = driver.shoot(float(degrees));
        ASSERT_TRUE(shot.fired) << degrees;
        if (shot.predicted) {
            ++ghosts;
            if (shot.popped == 0) {
                ASSERT_TRUE(shot.rest.has_value()) << degrees << ": the shot flew past its ghost";
                EXPECT_EQ(*shot.rest, *shot.predicted) << degrees << ": rest " << shot.rest->row << ","
                                                       << shot.rest->col << ", ghost " << shot.predicted->row << ","
                                                       << shot.predicted->col;
            }
        }
        EXPECT_EQ(LevelData::limitAmountDisplay, before - 1) << degrees;
    }
    EXPECT_GT(ghosts, int(angles.size()) / 2) << "the line meets the board at most angles";
}

INSTANTIATE_TEST_SUITE_P(Windows, TurnedRoundedBoard, ::testing::Values(kShapes[0], kShapes[1], kShapes[4]),
                         [](const ::testing::TestParamInfo<Shape>& p) { return std::string(p.param.name); });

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
