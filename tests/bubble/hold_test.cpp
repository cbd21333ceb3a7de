// What keeps a bubble on the board, played through the pointer: the ceiling holds, a group of three
// touching pops however long the game has gone on at that spot, and in a Rounded level only the
// centre cluster holds.
#include "support/board.h"
#include "support/playScene.h"

#include "bubble/ball.h"
#include "level/creatorBall.h"
#include "play/mainscript.h"
#include "tools/PlayDriver.h"

#include <algorithm>

using testsupport::bubbleAt;
using testsupport::PlayScene;
using testsupport::row;

namespace {

constexpr int kBlue = 1, kGreen = 2, kRed = 3;

struct Holding : PlayScene {
    tools::PlayDriver driver{engine};
    bool open(const std::string& rows, int mode = 2) {
        engine.resources().addText("Levels/" + std::to_string(kTestLevel), level(mode, rows, 40, 1, 4));
        return driver.openLevel(kTestLevel);
    }
    // A shot of one colour aimed at the centre of a cell; true when it came to rest there.
    bool shootInto(int colour, int latticeRow, int col) {
        driver.color(colour);
        const tools::ShotRecord shot = driver.shootAt(latticeRow, col);
        if (shot.rest == tools::Cell{latticeRow, col}) return true;
        ADD_FAILURE() << "aimed at " << latticeRow << "," << col << ", rested at "
                      << (shot.rest ? std::to_string(shot.rest->row) + "," + std::to_string(shot.rest->col) : "none")
                      << (shot.fired ? "" : " (not fired)");
        return false;
    }
    static std::string tag(int latticeRow, int col) {
        ball* b = bubbleAt(latticeRow, col);
        return b ? b->object().tag() : "";
    }
};

struct CeilingCase {
    const char* name;
    bool withHanger;
    friend void PrintTo(const CeilingCase& c, std::ostream* os) { *os << c.name; }
};
struct Ceiling : Holding, ::testing::WithParamInterface<CeilingCase> {};

} // namespace

// A blue shot lands in the top row beside two reds; a red shot then pops the reds it touched. The
// blue one still touches the ceiling, so it and whatever hangs from it stay.
TEST_P(Ceiling, AShotRestingInTheTopRowHangsWhateverItLandedBeside) {
    ASSERT_TRUE(open(row({kRed, kRed})));
    ASSERT_TRUE(shootInto(kBlue, 0, 2));
    if (GetParam().withHanger) {
        ASSERT_TRUE(shootInto(kGreen, 1, 2));
    }
    driver.color(kRed);
    const tools::ShotRecord pop = driver.shootAt(1, 1);
    ASSERT_EQ(pop.rest, (tools::Cell{1, 1}));
    EXPECT_EQ(pop.popped, 3);
    EXPECT_EQ(pop.fell, 0);
    EXPECT_EQ(tag(0, 2), "blue");
    if (GetParam().withHanger) {
        EXPECT_EQ(tag(1, 2), "green");
    }
    EXPECT_EQ(tag(0, 0), "");
}
INSTANTIATE_TEST_SUITE_P(Shots, Ceiling,
                         ::testing::Values(CeilingCase{"WithABubbleHangingFromIt", true},
                                           CeilingCase{"AloneAfterThePop", false}),
                         [](const auto& param) { return std::string(param.param.name); });

// Round after round of reds pop under one blue bubble, then two blue shots land beside it, below
// and to the right, not touching each other: the three blues touch through the old bubble and pop.
TEST_F(Holding, ThreeTouchingPopAfterALongGameAtOneSpot) {
    std::vector<int> top(11, kGreen);
    std::vector<int> second(11, 0);
    second[5] = kBlue;
    ASSERT_TRUE(open(row(top) + row(second)));
    for (int round = 0; round < 4; ++round) {
        ASSERT_TRUE(shootInto(kRed, 2, 6)) << round;
        ASSERT_TRUE(shootInto(kRed, 2, 5)) << round;
        driver.color(kRed);
        const tools::ShotRecord pop = driver.shootAt(3, 5);
        ASSERT_EQ(pop.popped, 3) << "round " << round;
    }
    ball* old = bubbleAt(1, 5);
    ASSERT_NE(old, nullptr);
    EXPECT_LE(old->nearBalls.size(), 7u) << "popped neighbours left its list";
    ASSERT_TRUE(shootInto(kBlue, 2, 5));
    driver.color(kBlue);
    const tools::ShotRecord last = driver.shootAt(1, 6);
    ASSERT_EQ(last.rest, (tools::Cell{1, 6}));
    EXPECT_EQ(last.popped, 3);
    EXPECT_EQ(tag(1, 5), "");
    EXPECT_EQ(tag(0, 5), "green");
}

// A lone red far from the centre cluster touches nothing held: it falls as the level starts, and
// the cluster stays.
TEST_F(Holding, ARoundedStrayFallsAtTheStart) {
    const std::string rows = row({kRed}) + row({}) + row({}) + row({}) + row({0, 0, 0, 0, 1, 1}) +
                             row({0, 0, 0, 0, 5, 2, 5}) + row({0, 0, 0, 0, 5, 7, 5}) + row({0, 0, 0, 0, 5, 5});
    engine.resources().addText("Levels/" + std::to_string(kTestLevel),
                               "MODE 1\nSIZE 11/10\nLIMIT 0/14\nCOLOR LIMIT 3\nSTARS 2800/2950/3100\nTARGET 1\n" + rows);
    ASSERT_TRUE(driver.openLevel(kTestLevel));
    ball* stray = bubbleAt(6, 0);
    const platform::Ref<ball> watched = platform::ref(stray);
    driver.wait(3);
    EXPECT_TRUE(!watched || watched->falling) << "the stray still hangs at lattice row 6, column 0";
    EXPECT_EQ(bubbleAt(6, 0), nullptr);
    EXPECT_EQ(tag(11, 5), "green");
    EXPECT_EQ(tag(12, 5), "centerball");
    EXPECT_EQ(tag(13, 4), "yellow");
    EXPECT_TRUE(mainscript::Instance->topBorderBalls.end() ==
                std::find_if(mainscript::Instance->topBorderBalls.begin(), mainscript::Instance->topBorderBalls.end(),
                             [&](const platform::Ref<ball>& b) { return b.is(stray); }));
}

// The play controller's board container is the bubble container: a board bubble over the launcher
// is broken by the border check, and clearing the board takes every bubble but the centre, whose
// creature is then free.
TEST_F(Holding, TheRoundedBoardCanBeClearedAndCheckedForBorderCrossing) {
    const std::string rows = row({0, 0, 0, 0, 1, 1}) + row({0, 0, 0, 0, 3, 7, 3}) + row({0, 0, 0, 0, 2, 2});
    ASSERT_TRUE(open(rows, 1));
    mainscript& play = *mainscript::Instance;
    ASSERT_TRUE(play.Balls);
    ball* launcher = driver.currentBubble();
    ASSERT_NE(launcher, nullptr);
    ball* crossing = bubbleAt(7, 4);
    ASSERT_NE(crossing, nullptr);
    crossing->object().setPosition(launcher->object().position());
    play.CheckBallsBorderCross();
    EXPECT_TRUE(crossing->Destroyed());

    play.destroyAllballs();
    driver.wait(0.3);
    int left = 0;
    for (ball* b : platform::live(creatorBall::Instance->CreatedBalls)) {
        EXPECT_EQ(b->object().tag(), "centerball");
        ++left;
    }
    EXPECT_EQ(left, 1);
    driver.wait(1);
    EXPECT_EQ(play.TargetCounter, 1) << "with the board cleared the centre's creature is free";
}
