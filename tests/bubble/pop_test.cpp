// A bubble at rest: its colour group pops with a rising score, and what no longer hangs falls.
#include "support/playScene.h"

#include "bubble/ball.h"
#include "level/Grid.h"
#include "level/creatorBall.h"
#include "play/mainscript.h"
#include "platform/widget.h"

#include <gmock/gmock.h>

using testsupport::PlayScene;

namespace {

// Gives null both for a place without a cell and for an empty cell, so callers cannot tell the two
// apart. The row and column must lie inside the matrix.
ball* at(int row, int col) {
    Grid* g = creatorBall::Instance->matrixGrid[row][col].get();
    return g ? g->busy.get() : nullptr;
}

// Nine empty places, which fill up a row of eleven after two written cells, as in "3 3" plus this
// tail.
const std::string kEmptyTail = " 0 0 0 0 0 0 0 0 0\n";

struct Popping : PlayScene {
    // Hands a board bubble to the play controller as if it were the shot that just came to rest;
    // its colour check runs at the end of the next physics step.
    void rest(ball* b) {
        ASSERT_NE(b, nullptr);
        mainscript::Instance->checkBall = platform::ref(b);
        const std::uint64_t step = engine.time().fixedStepCount();
        while (engine.time().fixedStepCount() == step) frames(1);
    }
};

} // namespace

TEST_F(Popping, ThreeRedsInATrianglePopForSixtyAndRaiseTheCombo) {
    openLevel(level(2, "3 3" + kEmptyTail + "1 3" + kEmptyTail + "1 1" + kEmptyTail));
    advance(0.3);
    const int before = mainscript::score;
    rest(at(1, 1));
    // The points rise by ten with each bubble: 10 + 20 + 30 = 60.
    EXPECT_EQ(mainscript::score - before, 60);
    EXPECT_EQ(mainscript::Instance->ComboCount(), 1);
    advance(0.3);
    EXPECT_EQ(at(0, 0), nullptr);
    EXPECT_EQ(at(0, 1), nullptr);
    EXPECT_EQ(at(1, 1), nullptr);
    // Read 0.3 seconds after the pop, while bubbles that lost their hold have not yet started to
    // fall. Waiting much longer could empty this cell too.
    EXPECT_NE(at(1, 0), nullptr);
}

TEST_F(Popping, TwoOfAColourDoNotPopAndTheComboResets) {
    openLevel(level(2, "3 3" + kEmptyTail + "1 1" + kEmptyTail));
    advance(0.3);
    // Starts from a combo of 4, so the 0 below can only come from a reset.
    mainscript::Instance->setComboCount(4);
    rest(at(0, 1));
    EXPECT_EQ(mainscript::Instance->ComboCount(), 0);
    EXPECT_NE(at(0, 0), nullptr);
}

TEST_F(Popping, AChainedBubbleTouchingTheShotStaysOut) {
    openLevel(level(2, "3 23 3" " 0 0 0 0 0 0 0 0\n"));
    advance(0.3);
    // The red at column 0 touches no other red directly. The one at column 2 lies behind the
    // chain, so no group forms.
    rest(at(0, 0));
    EXPECT_NE(at(0, 0), nullptr) << "the chain is not reached from the shot itself";
    EXPECT_TRUE(at(0, 1)->isChainBall);
}

TEST_F(Popping, AChainedBubbleReachedThroughAnotherRedIsReleasedNotPopped) {
    openLevel(level(2, "3 23 3" " 0 0 0 0 0 0 0 0\n" "3" " 0 0 0 0 0 0 0 0 0 0\n"));
    advance(0.3);
    const int before = mainscript::score;
    // The group runs from (1,0) to (0,0), on to the chain at (0,1) and then to (0,2). The chain
    // scores as a member although it stays on the board.
    rest(at(1, 0));
    advance(0.3);
    EXPECT_EQ(mainscript::score - before, 100) << "four entries: 10 + 20 + 30 + 40";
    ASSERT_NE(at(0, 1), nullptr);
    EXPECT_FALSE(at(0, 1)->isChainBall);
    EXPECT_EQ(at(0, 0), nullptr);
    EXPECT_EQ(at(0, 2), nullptr);
}

TEST_F(Popping, AClusterHangingFromPoppedBubblesFallsHalfASecondLater) {
    openLevel(level(2, "3 3" + kEmptyTail + "4 3" + kEmptyTail + "4 4" + kEmptyTail));
    advance(0.3);
    ball* violet = at(2, 0);
    platform::Ref<ball> watched = platform::ref(violet);
    rest(at(1, 1));
    // Brackets the delay: nothing falls at 0.4 seconds, and by 0.65 the cluster does.
    advance(0.4);
    ASSERT_TRUE(watched);
    EXPECT_FALSE(watched->falling);
    advance(0.25);
    ASSERT_TRUE(watched);
    EXPECT_TRUE(watched->falling);
    // Depending on the moment, the cell may be free already or may still name the falling bubble,
    // so both are accepted.
    EXPECT_TRUE(at(1, 0) == nullptr || at(1, 0)->falling);
    advance(5);
    EXPECT_FALSE(watched) << "fallen out of the view and removed";
}

TEST_F(Popping, APoppedTopBubbleAndALoneOneBothCountAsGoals) {
    openLevel(level(0, "3 0 0 4" " 0 0 0 0 0 0 0\n" "3 3" + kEmptyTail, 30, 2));
    advance(0.3);
    ASSERT_TRUE(at(0, 3)->isTopBorder);
    const int before = mainscript::Instance->TargetCounter;
    rest(at(1, 1));
    advance(0.7);
    // The red top bubble popped; the violet one is left alone in the top row and flies to the goal.
    EXPECT_EQ(mainscript::Instance->TargetCounter - before, 2);
}

TEST_F(Popping, AKeyPoppedInTheFirstSecondStillCountsAsAGoal) {
    openLevel(level(3, "3 16 3" " 0 0 0 0 0 0 0 0\n" "1 1" + kEmptyTail, 30, 1));
    frames(2);  // well before the key's own check, a second after it was made
    ASSERT_FALSE(at(0, 1)->isBallSmallKey);
    rest(at(0, 0));
    EXPECT_EQ(mainscript::Instance->TargetCounter, 1);
}

TEST_F(Popping, PointsFloatUpFromWhereTheyWereEarnedAndGoAfterASecond) {
    openLevel(level(2, "3 3" + kEmptyTail + "1 3" + kEmptyTail + "1 1" + kEmptyTail));
    advance(0.3);
    rest(at(1, 1));
    platform::Object* labels = engine.find("CanvasScore");
    ASSERT_NE(labels, nullptr);
    // The whole group earns a single label carrying the sum, not one label for each bubble.
    ASSERT_EQ(labels->childCount(), 1u);
    auto* text = labels->child(0)->get<platform::Text>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text, "60");
    const float startY = text->anchoredPosition().y;
    advance(0.5);
    EXPECT_GT(text->anchoredPosition().y, startY);
    advance(0.6);
    EXPECT_EQ(labels->childCount(), 0u);
}
