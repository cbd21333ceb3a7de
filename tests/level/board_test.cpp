// A level text becomes a board: lattice, bubbles on their cells, neighbour lists, goal markers.
#include "support/playScene.h"

#include "bubble/ball.h"
#include "level/BallMeshRegister.h"
#include "level/ColorBallScript.h"
#include "level/Grid.h"
#include "level/creatorBall.h"
#include "level/lattice.h"
#include "play/mainscript.h"
#include "platform/render.h"

#include <gmock/gmock.h>

#include <set>

using testsupport::PlayScene;

namespace {

// Gives codes 1 to 5 in a pattern where no two touching cells match. Row 0 starts 1 2 3 4 5 and
// row 1 starts 4 5 1 2 3: a step sideways shifts the code by 1, a step to a touching cell in the
// next row by 2, 3 or 4, and none of these is a multiple of 5.
std::string fullRows(int count) {
    std::string rows;
    for (int r = 0; r < count; ++r) {
        for (int c = 0; c < 11; ++c) rows += std::to_string(1 + (r * 3 + c) % 5) + (c < 10 ? " " : "\n");
    }
    return rows;
}

// Null means either that there is no cell or that the cell is empty. The indices are not checked,
// so they must lie inside matrixGrid.
ball* bubbleAt(int row, int col) {
    Grid* g = creatorBall::Instance->matrixGrid[row][col].get();
    return g ? g->busy.get() : nullptr;
}

} // namespace

using Board = PlayScene;

TEST_F(Board, LatticeIsStaggeredAndSizedFromTheScreenWidth) {
    openLevel(level(0, fullRows(2)));
    creatorBall& b = *creatorBall::Instance;
    const float X = engine.screenToWorld({540, 960}).x;
    // The width is shared by 12 cells although a row holds 11. Staggered rows need 11.5: centres
    // run from -5.25 to 5.25 cells, and half a cell on each side makes -5.75 to 5.75, which leaves
    // a quarter of a cell free at each edge.
    const float w = 2 * X / 12;
    EXPECT_NEAR(b.box_width, w, 1e-5);
    // Circles that touch in staggered rows have their rows √3/2 of a width apart, closer than the
    // width itself.
    EXPECT_NEAR(b.box_height, w * std::sqrt(3.0f) / 2, 1e-5);
    // lastRow is an index, so there are 71 rows, and 71 * 11 = 781 squares.
    EXPECT_EQ(b.squares.size(), 781u);
    EXPECT_EQ(b.lastRow, 70);
    auto localX = [&](int r, int c) { return b.GetSquare(r, c)->localPosition().x; };
    EXPECT_NEAR(localX(0, 0), w * -5.25f, 1e-4);
    EXPECT_NEAR(localX(1, 0), w * -4.75f, 1e-4);
    EXPECT_NEAR(localX(0, 10), w * 4.75f, 1e-4);
    EXPECT_NEAR(localX(1, 10), w * 5.25f, 1e-4);
    EXPECT_NEAR(b.GetSquare(0, 0)->localPosition().y - b.GetSquare(70, 0)->localPosition().y, 70 * b.box_height, 1e-3);
    // Squares are stored row by row: 2 * 11 + 3 = 25. The names count from 1, so index 25 is
    // called Box_26.
    EXPECT_EQ(b.GetSquare(2, 3), b.squares[25].get());
    EXPECT_EQ(b.GetSquare(2, 3)->name(), "Box_26");
    EXPECT_LE(BallMeshRegister::instance->radiusSearch, 0.8f);
}

TEST_F(Board, EveryBubbleListsItselfAndTheBubblesOfItsSixTouchingCells) {
    const int rows = 14;
    openLevel(level(0, fullRows(rows)));
    int checked = 0;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < 11; ++c) {
            ball* b = bubbleAt(r, c);
            ASSERT_NE(b, nullptr) << r << "," << c;
            // The bubble counts as its own neighbour, so an inner bubble lists 7. The corner
            // bubble at 0,0 lists 3: itself, the one to its right and the one below.
            std::set<ball*> expected{b};
            // The physics' search around a bubble finds what the lattice's rule says touches it.
            lattice::eachNeighbourOn(rows, 11, r, c, [&](int nr, int nc) { expected.insert(bubbleAt(nr, nc)); });
            std::set<ball*> found;
            for (ball* n : platform::live(b->nearBalls)) found.insert(n);
            EXPECT_EQ(found, expected) << "bubble at " << r << "," << c;
            // The set above would swallow a duplicate entry, so the stored count is compared
            // separately.
            EXPECT_EQ(b->countNEarBalls, int(expected.size()));
            ++checked;
        }
    EXPECT_EQ(checked, rows * 11);
}

// In mode 0 the top row decides the goals: its nine bubbles are targets, and each of its two empty
// cells gets a star instead.
TEST_F(Board, TopRowOfAVerticalLevelHoldsGoalsAndStars) {
    openLevel(level(0, "0 0 3 1 1 1 1 1 1 1 1\n1 1 1 1 1 1 1 1 1 1 1\n"));
    EXPECT_EQ(engine.findAll<platform::SpriteRenderer>().size() > 0, true);
    int stars = 0;
    // Stars are looked for among the root objects, not under the board. Each comparison adds 1 or
    // 0 to the sum.
    for (platform::Object* r : engine.roots()) stars += r->name() == "TargetStar";
    EXPECT_EQ(stars, 2);
    ball* red = bubbleAt(0, 2);
    ASSERT_NE(red, nullptr);
    EXPECT_TRUE(red->isTarget);
    EXPECT_EQ(red->object().tag(), "red");
    EXPECT_EQ(bubbleAt(0, 0), nullptr);
    EXPECT_FALSE(bubbleAt(1, 0)->isTarget);
    // One frame later the top row hangs from the line; the second row does not.
    advance(0.3);
    EXPECT_TRUE(red->isTopBorder);
    EXPECT_FALSE(bubbleAt(1, 5)->isTopBorder);
}

// The first text row lands in grid row 6, leaving row 0 empty. The centre bubble, code 7, is the
// 16th cell of the text but must still be the first entry in CreatedBalls.
TEST_F(Board, RoundedLevelsStartSixRowsLowerWithTheCentreBubbleFirst) {
    openLevel(level(1, "1 1 1 1 1 1 1 1 1 1 1\n2 2 2 2 7 2 2 2 2 2 2\n3 3 3 3 3 3 3 3 3 3 3\n"));
    creatorBall& b = *creatorBall::Instance;
    EXPECT_NE(bubbleAt(6, 0), nullptr);
    EXPECT_EQ(bubbleAt(0, 0), nullptr);
    ASSERT_FALSE(b.CreatedBalls.empty());
    EXPECT_EQ(b.CreatedBalls.front()->object().tag(), "centerball");
    EXPECT_TRUE(b.CreatedBalls.front()->isTarget);
    EXPECT_EQ(engine.find("-Meshes")->position().y, 1.5f);
}

// Code 6 names no fixed colour. Either tag is accepted for each bubble, so the test holds whatever
// the draw gives.
TEST_F(Board, RandomCellsTakeAColourOfTheLevelPalette) {
    openLevel(level(0, "6 6 6 6 6 6 6 6 6 6 6\n", 30, 1, 2));
    for (ball* b : platform::live(creatorBall::Instance->CreatedBalls))
        EXPECT_THAT(b->object().tag(), ::testing::AnyOf("yellow", "red"));
}

// A bad level is reported through levelFailed and loadError while the creator itself still exists.
// The 3 in the message is the text line that holds LIMIT; EndsWith leaves open what stands before
// it.
TEST_F(Board, AMalformedLevelBuildsNothingAndSaysWhy) {
    engine.setLogQuiet(true);
    openLevel("MODE 0\nSIZE 11/70\nLIMIT 0/x\n1 1 1\n");
    ASSERT_NE(creatorBall::Instance, nullptr);
    EXPECT_TRUE(creatorBall::Instance->levelFailed);
    EXPECT_THAT(creatorBall::Instance->loadError, ::testing::EndsWith(":3: not an integer in LIMIT: 'x'"));
    EXPECT_TRUE(creatorBall::Instance->CreatedBalls.empty());
    frames(30);  // and the scene keeps running
}

// What one level code must produce. An empty face means no sprite name, and an empty captive means
// that no captive is drawn.
struct Appearance {
    const char* name;
    int code;
    const char* tag;
    const char* face;
    // One flag covers both captives, the small panda and the small key; the captive sprite tells
    // them apart.
    bool smallPandaKey, spider, chain, target;
    const char* captive;
    // GoogleTest prints a parameter through this function; without it a failing case would be
    // shown as raw bytes.
    friend void PrintTo(const Appearance& a, std::ostream* os) { *os << a.name; }
};

struct BubbleLooks : PlayScene, ::testing::WithParamInterface<Appearance> {};

TEST_P(BubbleLooks, ACodeGivesItsFaceTagCaptiveAndFlags) {
    const Appearance& a = GetParam();
    // Mode 2 is used because a bubble in the top row is not made a goal by its place there, as it
    // is in mode 0. Any target flag then comes from the code itself.
    openLevel(level(2, std::to_string(a.code) + " 0 0 0 0 0 0 0 0 0 0\n"));
    ball* b = bubbleAt(0, 0);
    ASSERT_NE(b, nullptr);
    auto* look = b->appearance();
    EXPECT_EQ(b->object().tag(), a.tag);
    EXPECT_EQ(look->face()->sprite, a.face);
    EXPECT_EQ(look->SmallPandaKey, a.smallPandaKey);
    EXPECT_EQ(b->isSpiderBall, a.spider);
    EXPECT_EQ(b->isChainBall, a.chain);
    EXPECT_EQ(b->isTarget, a.target);
    // The captive is found by position, so it must stay the second child of the bubble.
    auto* captive = b->object().child(1)->get<platform::SpriteRenderer>();
    // A renderer that is switched off may still hold a sprite name, so it is read as no captive.
    EXPECT_EQ(captive->enabled ? captive->sprite : std::string(), a.captive);
    // The chain and spider children are present on every bubble tested here and are only switched
    // on or off, so find is used without a null check.
    EXPECT_EQ(b->object().find("chain")->activeSelf(), a.chain);
    EXPECT_EQ(b->object().find("spider")->activeSelf(), a.spider) << "the spider sits on a child of its own";
}
// RedPanda and RedKey differ only in their captive. Centre is the only case that is a target.
INSTANTIATE_TEST_SUITE_P(
    Codes, BubbleLooks,
    ::testing::Values(Appearance{"BlueSpider", 26, "blue", "ball_blue", false, true, false, false, ""},
                      Appearance{"RedPanda", 10, "red", "ball_red", true, false, false, false, "smallPanda"},
                      Appearance{"RedKey", 16, "red", "ball_red", true, false, false, false, "smallKey"},
                      Appearance{"RedChain", 23, "red", "ball_red", false, false, true, false, ""},
                      Appearance{"Centre", 7, "centerball", "", false, false, false, true, ""},
                      Appearance{"Stone", 20, "stone", "ball_stone", false, false, false, false, ""},
                      Appearance{"LargePanda", 13, "largepanda", "", false, false, false, false, ""}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(Board, WheelsOnBonusBubblesTurnFourDegreesAStep) {
    openLevel(level(0, "31 32 33 0 0 0 0 0 0 0 0\n"));
    // Counts direct children only. Codes 31 and 32 carry one wheel each and code 33 carries two.
    auto wheels = [](ball* b) {
        int n = 0;
        for (platform::Object* c : b->object().children()) n += c->name() == "RotateWheel";
        return n;
    };
    EXPECT_EQ(wheels(bubbleAt(0, 0)), 1);
    EXPECT_EQ(wheels(bubbleAt(0, 1)), 1);
    EXPECT_EQ(wheels(bubbleAt(0, 2)), 2);
    platform::Object* plus = bubbleAt(0, 0)->object().find("RotateWheel");
    const float before = plus->localRotation();
    engine.frame(0.02f);
    // The difference is taken as an angle, so a turn past the full circle, say from 358 to 2
    // degrees, still reads as 4.
    EXPECT_NEAR(platform::deltaDegrees(before, plus->localRotation()), 4, 1e-3);
}

TEST_F(Board, TheSymbolsSettingGivesPlainFaces) {
    // Stored before the level opens so that the new bubbles are built with it. The level is opened
    // again after the setting is turned back on; bubbles already on the board are not checked for
    // a change.
    engine.store().setInt("Symbols", 0);
    openLevel(level(2, "3 20 0 0 0 0 0 0 0 0 0\n"));
    EXPECT_EQ(bubbleAt(0, 0)->appearance()->face()->sprite, "ball_red_plain");
    EXPECT_EQ(bubbleAt(0, 1)->appearance()->face()->sprite, "ball_stone") << "only colours carry symbols";
    engine.store().setInt("Symbols", 1);
    openLevel(level(2, "3 0 0 0 0 0 0 0 0 0 0\n"));
    EXPECT_EQ(bubbleAt(0, 0)->appearance()->face()->sprite, "ball_red");
}
