// Chains, spiders and the end-of-level throw of launcher bubbles.
#include "support/board.h"
#include "support/playScene.h"

#include "launcher/LauncherSlot.h"
#include "level/ColorBallScript.h"
#include "level/layers.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "play/mainscript.h"

#include <cmath>

using testsupport::bubbleAt;
using testsupport::PlayScene;
using testsupport::row;

namespace {

constexpr int kBlue = 1, kRed = 3, kRedChain = 23, kGreen = 2, kRedSpider = 28;

using Obstacles = PlayScene;

TEST_F(Obstacles, AShotOfTheChainsColourReleasesThemOneStepEveryTenthOfASecond) {
    // Columns 0 to 4 hold a red, two red chains and two blues. The red at column 0 plays the shot,
    // with both chains in line beside it.
    openLevel(level(2, row({kRed, kRedChain, kRedChain, kBlue, kBlue}), 30, 5, 3));
    advance(1.0);
    ball* shot = bubbleAt(0, 0);
    const platform::Ref<ball> first = platform::ref(bubbleAt(0, 1)), second = platform::ref(bubbleAt(0, 2));
    ASSERT_TRUE(first && second && first->isChainBall && second->isChainBall);
    shot->startChainCheck();
    // The checks sit on either side of each step: at 0.09 seconds nothing is free, at 0.11 the
    // first link is, and at 0.21 the second.
    advance(0.09);
    EXPECT_TRUE(first->isChainBall);
    advance(0.02);
    EXPECT_FALSE(first->isChainBall);
    EXPECT_FALSE(first->object().find("chain")->activeSelf());
    EXPECT_TRUE(second->isChainBall) << "the next link waits its own tenth of a second";
    advance(0.1);
    EXPECT_FALSE(second->isChainBall);
}

TEST_F(Obstacles, AGroupPoppingBesideAnUnjointedChainHidesItButLeavesItChained) {
    openLevel(level(2, row({kRed, kRed, kRedChain, kBlue}) + row({kRed}), 30, 5, 3));
    advance(1.0);
    ball* chained = bubbleAt(0, 2);
    ASSERT_EQ(chained->numberOfJoits, 0);
    ASSERT_TRUE(chained->object().find("chain")->activeSelf());
    // The group is handed to destroy directly, so the outcome does not depend on the search for
    // touching colours.
    bubbleAt(0, 0)->destroy({platform::ref(bubbleAt(0, 0)), platform::ref(bubbleAt(0, 1)), platform::ref(bubbleAt(1, 0))},
                            0, false);
    frames(1);
    EXPECT_FALSE(chained->object().find("chain")->activeSelf());
    EXPECT_TRUE(chained->isChainBall);
    // The count started at 0 and goes down by one even so. It ends at -1 while the bubble stays
    // chained, so negative values do occur.
    EXPECT_EQ(chained->numberOfJoits, -1);
}

TEST_F(Obstacles, AShotThatPopsNothingBesideAnActiveSpiderTurnsItsNeighboursSilver) {
    openLevel(level(2, row({kGreen, kRedSpider, kGreen, kBlue}) + row({kBlue, kGreen, kBlue}), 30, 5, 3));
    advance(1.0);
    ball* spider = bubbleAt(0, 1);
    // Sets the spider's woken state by hand, so the test needs no earlier play to get there.
    spider->appearance()->SetSilver();  // its spider has woken
    ball* shot = bubbleAt(1, 0);
    shot->SpiderBallCheck();
    for (ball* n : platform::live(spider->nearBalls)) EXPECT_EQ(n->object().tag(), "spider");
    EXPECT_EQ(bubbleAt(0, 3)->object().tag(), "blue") << "not a neighbour of the spider";
}

struct WinThrow : PlayScene {
    // The move count is overwritten only after the level has run for 1.5 seconds, so the tests
    // start from a number they chose and not from the level's 30.
    void openWith(float movesShown) {
        openLevel(level(2, row({kRed, kRed, kBlue}), 30, 5, 3));
        advance(1.5);
        LevelData::limitAmountDisplay = movesShown;
    }
};

TEST_F(WinThrow, EachMoveLeftThrowsOneLauncherBubbleUpAfterAThirdOfASecond) {
    // One move for two bubbles: the first call to Win uses it up, and the second finds none.
    openWith(1);
    ball* first = LauncherSlot::currentBall();
    ball* second = LauncherSlot::waitingBall();
    ASSERT_TRUE(first && second);
    const platform::Vec3 secondAt = second->object().position();
    first->Win();
    second->Win();
    EXPECT_FLOAT_EQ(LevelData::limitAmountDisplay, 0);
    // The throw is delayed: 0.28 seconds after Win the bubble is still on its old layer, and by
    // 0.32 it has moved to the falling one.
    advance(0.28);
    EXPECT_NE(first->object().layer(), layers::Falling);
    advance(0.04);
    EXPECT_EQ(first->object().layer(), layers::Falling);
    EXPECT_EQ(first->object().tag(), "Ball");
    EXPECT_FALSE(first->enabled());
    const platform::Vec2 v = first->object().get<platform::Rigidbody>()->velocity();
    EXPECT_GT(v.y, 0) << "thrown upwards";
    advance(0.5);
    EXPECT_EQ(second->object().position(), secondAt) << "no move left for it: it stays";
}

TEST_F(WinThrow, ThrowImpulsesStayInTheirRanges) {
    // Each Win takes one shown move, so 40 moves cover the 40 throws of the loop.
    openWith(40);
    LevelData::limitAmount = 100;
    // The extremes start the wrong way round, so the first throw replaces all four of them.
    float upMin = 1e9f, upMax = -1e9f, sideMin = 1e9f, sideMax = -1e9f;
    for (int i = 0; i < 40; ++i) {
        platform::Object* o = mainscript::Instance->createFirstBall({0, -4, 0});
        ASSERT_NE(o, nullptr);
        ball* b = o->get<ball>();
        b->Win();
        // Steps one frame at a time and stops on the very frame the layer changes, because the
        // impulse can be read from the velocity only then. Sixty frames is the limit.
        for (int f = 0; f < 60 && o->layer() != layers::Falling; ++f) frames(1);
        auto* body = o->get<platform::Rigidbody>();
        ASSERT_NE(body, nullptr);
        // On the frame of the throw, before any physics step: the velocity is the impulse over the mass.
        const platform::Vec2 impulse = body->velocity() * body->mass();
        EXPECT_FLOAT_EQ(impulse.x, std::round(impulse.x));
        EXPECT_FLOAT_EQ(impulse.y, std::round(impulse.y));
        upMin = std::min(upMin, impulse.y), upMax = std::max(upMax, impulse.y);
        sideMin = std::min(sideMin, impulse.x), sideMax = std::max(sideMax, impulse.x);
        engine.remove(*o);
    }
    // These are bounds, not values that must turn up: forty random throws may well miss 5 or 19.
    EXPECT_GE(upMin, 5);
    EXPECT_LE(upMax, 19);
    EXPECT_GE(sideMin, -5);
    EXPECT_LE(sideMax, 9);
}

} // namespace
