// Shots as a player takes them: every angle the cannon allows lands and costs one move, the side
// walls throw the shot back, and a tap fires at most one bubble.
#include "support/board.h"
#include "support/playScene.h"

#include "bubble/ball.h"
#include "launcher/DrawLine.h"
#include "launcher/ShootFx.h"
#include "play/Tutorial.h"
#include "level/Grid.h"
#include "level/creatorBall.h"
#include "platform/widget.h"
#include "tools/PlayDriver.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>
#include <functional>

using testsupport::PlayScene;
using platform::Vec2;

namespace {

constexpr int kShippedFirstLevel = 1;
// Moves of the shipped level 1, as its file gives them: the bot's tuning rewrites them.
float levelOneMoves() {
    // Takes the number behind the slash, so a line "LIMIT 0/14" gives 14. The match is made at the
    // start of the line, which keeps "COLOR LIMIT 3" from being taken for it. A file that cannot
    // be opened, or has no such line, gives 0.
    std::ifstream in(std::string(BUBBLES_TEST_ASSETS) + "/levels/1.txt");
    for (std::string line; std::getline(in, line);)
        if (line.rfind("LIMIT ", 0) == 0) return float(std::atoi(line.c_str() + line.find('/') + 1));
    return 0;
}
const float kLevelOneMoves = levelOneMoves();

// A board with one bubble in the top row: nearly every shot flies to the top border.
const std::string kNearlyEmpty = testsupport::row({0, 0, 0, 0, 0, 1});

// Shared by all the tests here: a shipped level or a written board is opened through the driver,
// which then aims, releases and records each shot.
struct ShotScene : PlayScene {
    tools::PlayDriver driver{engine};
    int launches = 0;
    bool openShipped(int level) { return driver.openLevel(level); }
    bool openBoard(const std::string& rows, int moves = 30) {
        engine.resources().addText("Levels/" + std::to_string(kTestLevel), level(0, rows, moves, 11, 4));
        return driver.openLevel(kTestLevel);
    }
    // A script that does not parse is not started at all. The caller learns only that something
    // failed, as the error text is dropped.
    bool runScript(const std::string& text) {
        const tools::ScriptParse parsed = tools::parseScript(text);
        std::string error;
        return parsed.error.empty() && tools::runScript(driver, parsed.commands, error);
    }
};

// ---- every angle -------------------------------------------------------------------------------

enum class Board { LevelOne, NearlyEmpty };
struct AngleCase {
    Board board;
    int degrees;
};
struct EveryCannonAngle : ShotScene, ::testing::WithParamInterface<AngleCase> {};

TEST_P(EveryCannonAngle, LandsInTheGhostsCellForOneMove) {
    const AngleCase& c = GetParam();
    ASSERT_TRUE(c.board == Board::LevelOne ? openShipped(kShippedFirstLevel) : openBoard(kNearlyEmpty));
    // Read after the level has opened, since opening sets the count that the shot is measured
    // against.
    const float before = LevelData::limitAmountDisplay;
    const tools::ShotRecord shot = driver.shoot(float(c.degrees));
    // These three must stop the test when they fail, because the comparison below reads both cells
    // out of their optionals.
    ASSERT_TRUE(shot.fired);
    ASSERT_TRUE(shot.rest.has_value()) << "the shot vanished";
    ASSERT_TRUE(shot.predicted.has_value()) << "no ghost";
    EXPECT_EQ(*shot.rest, *shot.predicted) << "rest " << shot.rest->row << "," << shot.rest->col;
    EXPECT_EQ(LevelData::limitAmountDisplay, before - 1);
}

// Both ends and 0 are included, so a limit of n whole degrees gives 2n + 1 cases for each of the
// two boards.
std::vector<AngleCase> everyAngle() {
    std::vector<AngleCase> cases;
    for (Board b : {Board::LevelOne, Board::NearlyEmpty})
        for (int a = -int(ShootFx::kMaxTurn); a <= int(ShootFx::kMaxTurn); ++a) cases.push_back({b, a});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(FromLimitToLimit, EveryCannonAngle, ::testing::ValuesIn(everyAngle()),
                         [](const ::testing::TestParamInfo<AngleCase>& p) {
                             // Test names may not contain a minus sign, so the side is spelled
                             // out: -5 on the first board becomes LevelOneLeft5, and 0 becomes
                             // LevelOneRight0.
                             const int a = p.param.degrees;
                             return std::string(p.param.board == Board::LevelOne ? "LevelOne" : "NearlyEmpty") +
                                    (a < 0 ? "Left" : "Right") + std::to_string(std::abs(a));
                         });

// ---- the play-fault scripts on the shipped level 1 --------------------------------------------

using ShotRules = ShotScene;

TEST_F(ShotRules, SteepShotsBounceOffTheWallsAndLandWhereTheGhostShowed) {
    ASSERT_TRUE(openShipped(kShippedFirstLevel));
    // All four shots are played in one game, so each has to be predicted on the board that the
    // shots before it left behind.
    ASSERT_TRUE(runScript("wait 2\nshoot 55\nshoot -58\nshoot 64\nshoot -65\n"));
    ASSERT_EQ(driver.shots().size(), 4u);
    for (const tools::ShotRecord& s : driver.shots()) {
        ASSERT_TRUE(s.rest.has_value()) << s.angle;
        EXPECT_EQ(s.predicted, s.rest) << s.angle;
    }
    EXPECT_EQ(LevelData::limitAmountDisplay, kLevelOneMoves - 4);
}

TEST_F(ShotRules, FourQuickTapsFireOneBubbleForOneMove) {
    ASSERT_TRUE(openShipped(kShippedFirstLevel));
    const platform::Connection counting = ball::onBallLaunched.connect([this] { ++launches; });
    ASSERT_TRUE(runScript("wait 2.5\n"
                          "aim 0\nrelease\nwait 0.05\naim 0\nrelease\nwait 0.05\n"
                          "aim 0\nrelease\nwait 0.05\naim 0\nrelease\nwait 4\n"));
    EXPECT_EQ(LevelData::limitAmountDisplay, kLevelOneMoves - 1);
    EXPECT_EQ(launches, 1);
    EXPECT_EQ(LevelData::limitAmount, kLevelOneMoves - 3) << "one bubble made after the two of the start";
    EXPECT_TRUE(driver.moveEnded());
    EXPECT_NE(driver.currentBubble(), nullptr) << "the next shot is ready";
}

// ---- taps that must not fire -------------------------------------------------------------------

struct TapCase {
    // One tap that must cost nothing. The name becomes the test's name, so it has to be unique and
    // made of letters and digits.
    const char* name;
    // Brings the scene to the moment of the tap and says where it lands (screen pixels).
    std::function<Vec2(ShotScene&)> setUp;
    // True when the tap is expected to exchange the current and the waiting bubble, false when
    // both must stay where they are.
    bool swaps;
    bool lineShown = false;  // the finger aims; only the release does nothing
};
struct TapsThatDoNotFire : ShotScene, ::testing::WithParamInterface<TapCase> {};

// The object must carry a Widget, since its rectangle is used at once. The tap point is the
// rectangle's corner plus half its size.
Vec2 screenCentre(const platform::Object& o) {
    const platform::Rect r = o.get<platform::Widget>()->screenRect();
    return {r.x + r.width / 2, r.y + r.height / 2};
}
// A point three units above the cannon, where a tap would normally fire.
Vec2 straightUp(ShotScene& s) { return s.engine.worldToScreen(s.driver.cannonPosition() + Vec2{0, 3}); }

TEST_P(TapsThatDoNotFire, TakeNoMove) {
    const TapCase& c = GetParam();
    ASSERT_TRUE(openBoard(kNearlyEmpty + testsupport::row({1, 2, 3, 4, 1, 2, 3, 4, 1, 2, 3})));
    // Runs before the moves and bubbles are noted, so nothing the setup changes is mistaken for an
    // effect of the tap.
    const Vec2 at = c.setUp(*this);
    const float moves = LevelData::limitAmountDisplay;
    const platform::Ref<ball> current = platform::ref(driver.currentBubble());
    const platform::Ref<ball> next = platform::ref(driver.nextBubble());

    engine.input().pointerDown(at);
    // The press is held for two frames, so the aim line can be checked while the pointer is still
    // down.
    frames(2);
    EXPECT_EQ(DrawLine::Instance->draw, c.lineShown);
    engine.input().pointerUp(at);
    // Leaves time for a swap to finish, and for a shot fired by mistake to show in the move count.
    advance(1.5);

    EXPECT_EQ(LevelData::limitAmountDisplay, moves) << "no move taken";
    if (c.swaps) {
        EXPECT_EQ(driver.currentBubble(), next.get());
        EXPECT_EQ(driver.nextBubble(), current.get());
    } else {
        EXPECT_EQ(driver.currentBubble(), current.get());
        EXPECT_TRUE(current && !current->released());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Launcher, TapsThatDoNotFire,
    ::testing::Values(
        TapCase{"OnTheWaitingBubble",
                [](ShotScene& s) { return s.engine.worldToScreen(s.engine.find("boxSecond")->position().xy()); },
                true},
        TapCase{"OnTheSwapControl", [](ShotScene& s) { return screenCentre(*s.engine.find("Change")); }, true},
        TapCase{"BelowTheCannon",
                [](ShotScene& s) {
                    // A little to the right of the cannon and below it, so the tap lies under the
                    // point that shots start from.
                    return s.engine.worldToScreen(s.driver.cannonPosition() + Vec2{0.8f, -0.45f});
                },
                false},
        TapCase{"WhileTheBoardScrolls",
                [](ShotScene& s) {
                    creatorBall& builder = *creatorBall::Instance;
                    // One unit higher than the board stands now, so the scroll is still under way
                    // two frames later when the tap comes.
                    const platform::Vec3 higher = s.engine.find("-Meshes")->position() + platform::Vec3{0, 1, 0};
                    builder.start(builder.MoveMeshesTo(higher, false));
                    s.frames(2);
                    // Checked here because a board already at rest would turn this case into an
                    // ordinary shot.
                    EXPECT_TRUE(builder.boardMoving());
                    return straightUp(s);
                },
                false, true}),
    [](const ::testing::TestParamInfo<TapCase>& p) { return std::string(p.param.name); });

TEST_F(ShotRules, ATapWhileAShotFliesDoesNothingAndTheNextTapFires) {
    ASSERT_TRUE(openBoard(kNearlyEmpty));
    const float moves = LevelData::limitAmountDisplay;
    // A steep bank shot flies long enough for the next bubble to reach the cannon meanwhile.
    driver.aim(64);
    advance(0.1);
    driver.release();
    const platform::Ref<ball> first = platform::ref(driver.currentBubble());
    // Ready means three things: there is a current bubble, it is not the one just fired, and its
    // newBall flag is set. Without the second test the fired bubble itself could pass for the next
    // one.
    auto nextReady = [&] {
        const ball* b = driver.currentBubble();
        return b && b != first.get() && b->newBall;
    };
    for (int i = 0; i < 120 && !nextReady(); ++i) frames(1);
    // The test means something only while the first shot is in the air, so it stops here if that
    // shot has landed or gone.
    ASSERT_TRUE(first && first->setTarget) << "still flying when the next bubble is ready";
    ASSERT_TRUE(driver.currentBubble()->newBall);

    driver.aim(0);
    frames(1);
    driver.release();
    frames(1);
    EXPECT_FALSE(driver.currentBubble()->released());
    driver.runUntilMoveEnds();
    // Two releases but one move: only the first bubble was ever let go.
    EXPECT_EQ(LevelData::limitAmountDisplay, moves - 1);

    // Once the first has landed a tap is a shot again.
    EXPECT_TRUE(driver.shoot(0).rest.has_value());
    EXPECT_EQ(LevelData::limitAmountDisplay, moves - 2);
}

// A quick click (down and up within one frame, as a mouse gives it) on a window's button over the
// field closes the window and is not also a shot at the board behind it.
TEST_F(ShotRules, AQuickClickThatClosesAWindowTakesNoMove) {
    struct Case {
        const char* button;
        std::function<void(ShotScene&)> open;
    };
    const Case cases[] = {
        {"Tutorial/Close", [](ShotScene& s) { ASSERT_TRUE(Tutorial::openIfNew(s.engine, 1)); }},
        {"PanelPauseMenu/Resume", [](ShotScene& s) { ASSERT_TRUE(s.driver.open("PanelPauseMenu")); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        engine.store().setInt(Tutorial::seenKey(1), 0);
        ASSERT_TRUE(openShipped(kShippedFirstLevel));
        driver.settle();
        c.open(*this);
        advance(1);
        platform::Object* button = engine.findPath(std::string("Canvas/") + c.button);
        ASSERT_TRUE(button && button->activeInHierarchy());
        const Vec2 at = screenCentre(*button);
        ASSERT_GT(engine.screenToWorld(at).y, driver.cannonPosition().y) << "the button lies over the field";
        const platform::Ref<ball> current = platform::ref(driver.currentBubble());
        engine.input().pointerDown(at);
        engine.input().pointerUp(at);
        advance(1.5);
        EXPECT_FALSE(button->activeInHierarchy()) << "the click closed its window";
        EXPECT_EQ(LevelData::limitAmountDisplay, kLevelOneMoves) << "no move taken";
        EXPECT_TRUE(current && !current->released());
        // The next click on the field is a shot again.
        EXPECT_TRUE(driver.shoot(0).rest.has_value());
        EXPECT_EQ(LevelData::limitAmountDisplay, kLevelOneMoves - 1);
    }
}

// ---- walls and lost shots ----------------------------------------------------------------------

TEST_F(ShotRules, WithoutAPredictionTheWallsStillThrowTheShotBackOntoTheBoard) {
    ASSERT_TRUE(openBoard(testsupport::row({1, 2, 3, 4, 1, 2, 3, 4, 1, 2, 3})));
    // One limit serves both sides, because the shot's position is compared as an absolute value
    // too.
    const float wallX = std::abs(engine.find("RightWall")->position().x);
    // The board is not reopened between the two angles, so the second shot also meets the bubble
    // left by the first.
    for (float degrees : {-60.0f, 60.0f}) {
        driver.aim(degrees);
        advance(0.1);
        driver.release();
        const platform::Ref<ball> shot = platform::ref(driver.currentBubble());
        float widest = 0;
        for (int i = 0; i < 240 && shot && !shot->busyMesh; ++i) {
            // The aim line's prediction is gone: only the walls and the board decide.
            creatorBall::Instance->ResetScan();
            frames(1);
            // The frame may have removed the bubble, so it is tested again before its position is
            // read. The greatest distance from the middle is kept.
            if (shot) widest = std::max(widest, std::abs(shot->object().position().x));
        }
        ASSERT_TRUE(shot) << degrees;
        ASSERT_TRUE(shot->busyMesh) << degrees << ": the shot found no place";
        EXPECT_LT(widest, wallX) << degrees;
        // Lets the move finish before the next angle, which needs a new bubble at the cannon.
        driver.runUntilMoveEnds();
    }
}

TEST_F(ShotRules, AShotThatLeavesTheFieldGivesItsMoveBackAndBlocksNothing) {
    ASSERT_TRUE(openBoard(kNearlyEmpty));
    // Both counters are noted before the shot, because a lost bubble must restore each of them.
    const float moves = LevelData::limitAmountDisplay, ammo = LevelData::limitAmount;
    driver.aim(0);
    advance(0.1);
    driver.release();
    const platform::Ref<ball> shot = platform::ref(driver.currentBubble());
    advance(0.3);
    // Makes sure the bubble is really in flight, so what follows is about a lost shot and not a
    // resting bubble.
    ASSERT_TRUE(shot && shot->setTarget);
    // Knocked out of the field, as nothing in the game should ever do.
    shot->object().setPosition(platform::Vec3{0, 40, 0});
    frames(2);
    EXPECT_FALSE(shot) << "taken off";
    EXPECT_EQ(LevelData::limitAmountDisplay, moves);
    // The refill after the release took a unit; the lost bubble's unit came back.
    EXPECT_EQ(LevelData::limitAmount, ammo);
    EXPECT_FALSE(ball::shotOnItsWay());
    EXPECT_TRUE(driver.moveEnded());

    const tools::ShotRecord next = driver.shoot(0);
    EXPECT_TRUE(next.rest.has_value());
    // Only one move down after two releases, since the lost shot was given back.
    EXPECT_EQ(LevelData::limitAmountDisplay, moves - 1);
}

// Past the ring of the Rounded level 5 at 540 x 960, at -30 degrees, the aim line shows no landing
// and the shot flies off the field: the player's miss, which costs its move like every release, or
// a miss would be a free change of colours.
TEST_F(ShotRules, AMissWithNoLandingShownCostsItsMove) {
    engine.input().setScreen(540, 960, 160);
    ASSERT_TRUE(openShipped(5));
    ASSERT_EQ(LevelData::mode, ModeGame::Rounded);
    const float moves = LevelData::limitAmountDisplay;
    const tools::ShotRecord miss = driver.shoot(-30);
    ASSERT_TRUE(miss.fired);
    EXPECT_FALSE(miss.predicted) << "a landing was shown";
    EXPECT_FALSE(miss.metTheBoard());
    EXPECT_EQ(LevelData::limitAmountDisplay, moves - 1);
    EXPECT_EQ(miss.movesLost, 0) << "the bot's tally takes the move as spent, not lost";
    EXPECT_TRUE(driver.shoot(0).fired) << "and the next shot goes";
}

// ---- water -------------------------------------------------------------------------------------

TEST_F(ShotRules, AimingStraightAtWaterShowsTheGhostWhereTheShotRests) {
    // Water hangs under the top row straight above the cannon.
    constexpr int kWater = 34;
    const std::string top = testsupport::row({1, 2, 3, 4, 1, 2, 3, 4, 1, 2, 3});
    // The water is the sixth value of the second row, which puts it at row 1, column 5.
    ASSERT_TRUE(openBoard(top + testsupport::row({0, 0, 0, 0, 0, kWater})));
    const platform::Vec2 water = creatorBall::Instance->GetSquare(1, 5)->position().xy();
    ASSERT_NE(testsupport::bubbleAt(1, 5), nullptr);
    const platform::Vec2 d = water - driver.cannonPosition();
    // With x given first, atan2 measures from straight up and not from the right: an offset of (0,
    // 3) gives 0 degrees, and (1, 1) gives 45 to the right, which is how the driver counts its
    // angles.
    const tools::ShotRecord shot = driver.shoot(std::atan2(d.x, d.y) * platform::kRadToDeg);
    ASSERT_TRUE(shot.predicted.has_value()) << "a ghost";
    ASSERT_TRUE(shot.rest.has_value());
    EXPECT_EQ(*shot.rest, *shot.predicted);
    const ball* resting = testsupport::bubbleAt(shot.rest->row, shot.rest->col);
    ASSERT_NE(resting, nullptr);
    EXPECT_NE(resting->object().tag(), "water") << "the shot, not the water, holds the cell";
    // Looks through the whole of row 1, skipping empty cells, so water left in any column would be
    // found.
    for (int c = 0; c < creatorBall::columns; ++c) {
        if (const ball* b = testsupport::bubbleAt(1, c)) {
            EXPECT_NE(b->object().tag(), "water") << "the water popped";
        }
    }
}

} // namespace
