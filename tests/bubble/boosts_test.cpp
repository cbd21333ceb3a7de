// Boosts and board blasts: what each one takes off the board, and what it leaves.
#include "support/board.h"
#include "support/playScene.h"

#include "launcher/LauncherSlot.h"
#include "level/ColorBallScript.h"
#include "play/mainscript.h"
#include "platform/engine.h"
#include "tools/PlayDriver.h"

#include <map>

using testsupport::bubbleAt;
using testsupport::PlayScene;
using testsupport::row;

namespace {

// Builds small boards from text rows, sets off one boost or blast on each, and compares what is
// gone with what a rule on row and column predicts. The first group of tests calls the blast
// methods directly on bubbles, so no flight is involved; the second fires real shots through a
// PlayDriver and also reads score, moves and landing cell. Row 0 is the top of the board. Blasts
// take time to finish, so the tests let the game run before they look.
constexpr int kRed = 3, kBlue = 1, kGreen = 2, kRedKey = 16, kPlus3 = 31;

struct Blasts : PlayScene {
    // Every bubble of the board by its cell, watched through handles.
    std::map<std::pair<int, int>, platform::Ref<ball>> watch(int rows) {
        // Keys are (row, column), and empty cells get no entry. Take the map before the blast: a
        // handle that turns false afterwards proves that this very bubble was destroyed, whatever
        // the cell holds by then.
        std::map<std::pair<int, int>, platform::Ref<ball>> out;
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < 11; ++c)
                if (ball* b = bubbleAt(r, c)) out[{r, c}] = platform::ref(b);
        return out;
    }
    // Rows of three colours, red in a different column on each row so reds do not line up.
    static std::string striped(int rows) {
        std::string text;
        // A cell is red when row + column divides by 3: columns 0, 3, 6, 9 in row 0, but 2, 5, 8
        // in row 1. The tests below repeat this formula to predict losses, so the two must change
        // together.
        const int pattern[] = {kRed, kBlue, kGreen};
        for (int r = 0; r < rows; ++r) {
            std::vector<int> codes;
            for (int c = 0; c < 11; ++c) codes.push_back(pattern[(c + r) % 3]);
            text += row(codes);
        }
        return text;
    }
};

TEST_F(Blasts, ColourBallTakesTheTouchedColourFromItsRowAndTwelveAbove) {
    std::string text = striped(21);
    // A red with a key inside in row 12 is a goal item and stays.
    const std::size_t keyRow = 12 * 22;
    // Eleven one-digit codes, each with a space, make 22 characters a row, so this offset is
    // column 0 of row 12. The two-digit key code lengthens the text by one, which would shift any
    // offset computed for a later row.
    text.replace(keyRow, 1, std::to_string(kRedKey));
    ASSERT_EQ(text.substr(keyRow, 3), "16 ") << "row 12 starts with a red";
    openLevel(level(2, text, 30, 5, 3));
    advance(1.5);  // the key becomes a goal item after its first second
    ASSERT_TRUE(bubbleAt(12, 0)->isBallSmallKey);
    const auto board = watch(21);
    ball* touched = nullptr;
    // Picks the leftmost red of the bottom row, which is column 1, since 20 + 1 divides by 3.
    for (int c = 0; c < 11 && !touched; ++c)
        if (ball* b = bubbleAt(20, c); b && b->object().hasTag("red")) touched = b;
    ASSERT_NE(touched, nullptr);
    ball* colourBall = LauncherSlot::currentBall();
    ASSERT_NE(colourBall, nullptr);
    colourBall->DestroyAround(*touched);
    advance(0.3);
    for (const auto& [cell, b] : board) {
        const bool red = (cell.second + cell.first) % 3 == 0;
        // Touched row 20 less twelve gives row 8 as the highest row reached. Reds above it stay,
        // and so does the key bubble at row 12, column 0.
        const bool taken = red && cell.first >= 8 && cell != std::pair{12, 0};
        EXPECT_EQ(!b, taken) << "row " << cell.first << " col " << cell.second;
    }
    EXPECT_EQ(mainscript::Instance->boostType, BoostType::None);
}

TEST_F(Blasts, VerticalThunderClearsItsColumnUpTwelveRowsButSparesGoalBubbles) {
    std::string text = striped(16);
    // Column 4 starts at character 8 because each code before it takes two characters.
    text.replace(10 * 22 + 8, 1, std::to_string(kRedKey));  // row 10, column 4: a goal bubble
    openLevel(level(2, text, 30, 5, 3));
    advance(1.5);
    ASSERT_TRUE(bubbleAt(10, 4)->ballSpecial());
    const auto board = watch(16);
    bubbleAt(15, 4)->ThunderVBall();
    advance(0.4);
    for (const auto& [cell, b] : board) {
        // The blast starts in row 15 and reaches twelve rows up, to row 3; rows 0 to 2 of the
        // column must survive.
        const bool taken = cell.second == 4 && cell.first >= 3 && cell.first != 10;
        EXPECT_EQ(!b, taken) << "row " << cell.first << " col " << cell.second;
    }
    ASSERT_TRUE(board.at({10, 4}));
    EXPECT_TRUE(board.at({10, 4})->isThunderV) << "the spared bubble carries the mark";
}

TEST_F(Blasts, HorizontalThunderTakesItsRowAndAFireBubbleBringsItsNeighbours) {
    std::string text = row({kBlue, kBlue, kBlue, kBlue, kBlue, kBlue, kBlue, kBlue, kBlue, kBlue, kBlue}) +
                       row({kGreen, kGreen, 32, kGreen, 19, kGreen, kGreen, kGreen, kGreen, kGreen, kGreen}) +
                       row({kRed, kRed, kRed, kRed, kRed, kRed, kRed, kRed, kRed, kRed, kRed});
    openLevel(level(3, text, 30, 5, 3));
    advance(1.0);
    const auto board = watch(3);
    ball* fire = bubbleAt(1, 2);
    // The list is copied because the fire bubble is destroyed by the blast, and its own list could
    // not be read afterwards.
    const std::vector<platform::Ref<ball>> nearFire = fire->nearBalls;
    ASSERT_GE(nearFire.size(), 5u);
    // The thunder starts at column 8 and the fire bubble sits at column 2 of the same row, so the
    // neighbours above and below it can go only through a chained fire blast.
    bubbleAt(1, 8)->DestroyGridThunderBall();
    advance(0.3);
    for (int c = 0; c < 11; ++c) EXPECT_EQ(!board.at({1, c}), c != 4) << "middle row, col " << c << " (4: large key)";
    for (const platform::Ref<ball>& n : nearFire) EXPECT_FALSE(n) << "the fire bubble's neighbours go with it";
    EXPECT_TRUE(board.at({0, 0}) && board.at({2, 10})) << "rows away from the fire stay";
}

TEST_F(Blasts, ABoostedShotWithoutAPredictionSnapsUnderTheBubbleItTouched) {
    // Two board depths, so the touched bubble lies on either kind of row of the lattice.
    for (int rows : {15, 16}) {
        openLevel(level(2, striped(rows), 30, 5, 3));
        advance(1.5);
        ball* shot = LauncherSlot::currentBall();
        ASSERT_NE(shot, nullptr);
        shot->SetBoost(BoostType::ThunderHBallBoost);
        EXPECT_FLOAT_EQ(shot->object().localScale().x, 0.1f);
        ball* touched = bubbleAt(rows - 1, 5);
        ASSERT_NE(touched, nullptr);
        shot->object().setPosition(touched->object().position() - platform::Vec3{0, 0.3f, 0});
        // Clearing the predicted cell makes StopBall find a cell from the touched bubble and the
        // shot's position, set just below it.
        creatorBall::Instance->targetBall.reset();
        shot->StopBall(true, touched);
        Grid* cell = shot->grid.get();
        ASSERT_NE(cell, nullptr) << rows << " rows";
        // In a grid cell x is the row and y the column. The lowest filled row is rows - 1, so the
        // shot must land in row `rows`, for example 15 under a board of rows 0 to 14.
        EXPECT_EQ(cell->x, rows) << rows << " rows";
        EXPECT_EQ(cell->y, 5) << rows << " rows";
    }
}

TEST_F(Blasts, ASecondBoostReplacesTheFirst) {
    openLevel(level(2, row({kRed, kRed}), 30, 5, 3));
    advance(1.5);
    ball* shot = LauncherSlot::currentBall();
    ASSERT_NE(shot, nullptr);
    shot->SetBoost(BoostType::BombBallBoost);
    frames(1);
    // The bomb's effect must be seen here first, or its absence after the second boost would prove
    // nothing.
    ASSERT_NE(shot->object().find("Fireball(Clone)"), nullptr);
    ASSERT_EQ(shot->fireballArray.size(), 1u);
    shot->SetBoost(BoostType::ColorBallBoost);
    frames(1);
    EXPECT_EQ(shot->object().find("Fireball(Clone)"), nullptr);
    EXPECT_NE(shot->object().find("Rainbow(Clone)"), nullptr);
    EXPECT_TRUE(shot->fireballArray.empty());
    EXPECT_FALSE(shot->fireBall);
    EXPECT_EQ(shot->object().get<platform::SpriteRenderer>()->sprite, shot->boosts[0]);
    EXPECT_EQ(shot->object().tag(), "Ball");
}

struct Shots : PlayScene {
    tools::PlayDriver driver{engine};
    void open(const std::string& rows, int moves = 30) {
        // The level text has to be registered under its resource name before the driver opens that
        // level.
        engine.resources().addText("Levels/" + std::to_string(kTestLevel), level(2, rows, moves, 50, 3));
        ASSERT_TRUE(driver.openLevel(kTestLevel));
    }
    static std::string stripes(int rows) {
        std::string text;
        for (int r = 0; r < rows; ++r)
            text += row({kBlue, kGreen, kBlue, kGreen, kBlue, kGreen, kBlue, kGreen, kBlue, kGreen, kBlue});
        return text;
    }
};

// Straight up, the small bomb meets only its own column: one bubble a row.
TEST_F(Shots, BombPloughsThroughItsAllowanceAndBurstsAtTheLastContact) {
    open(stripes(36));
    ASSERT_TRUE(driver.boost("BombBallBoost"));
    const platform::Ref<ball> bomb = platform::ref(driver.currentBubble());
    // Set after the boost and before the shot. The fifth contact ends the flight, so four bubbles
    // and the bomb pop, at 10 points each: 50.
    bomb->fireBallLimit = 5;
    const tools::ShotRecord shot = driver.shoot(0);
    ASSERT_TRUE(shot.fired);
    EXPECT_EQ(shot.popped, 5) << "four on the way, then the bomb itself at the fifth";
    EXPECT_EQ(shot.scoreAfter, 50);
    EXPECT_FALSE(bomb);
    EXPECT_EQ(mainscript::Instance->boostType, BoostType::None);
}

TEST_F(Shots, BombThatLeavesTheTopOfTheFieldBurstsThere) {
    open(stripes(36));
    ASSERT_TRUE(driver.boost("BombBallBoost"));
    const platform::Ref<ball> bomb = platform::ref(driver.currentBubble());
    // The contact allowance is left as the boost set it, so the edge of the field ends this
    // flight: eleven bubbles and the bomb make 12.
    const tools::ShotRecord shot = driver.shoot(0);
    ASSERT_TRUE(shot.fired);
    // Eleven rows of its column lie below the top of the field; fifteen contacts are never reached.
    EXPECT_EQ(shot.popped, 12);
    EXPECT_FALSE(bomb);
    EXPECT_EQ(mainscript::Instance->boostType, BoostType::None);
}

TEST_F(Shots, ScriptedColourBallTouchingTheRedBottomRowTakesRedsUpToRowEight) {
    const std::vector<int> plain{kBlue, kGreen, kBlue, kGreen, kBlue, kGreen, kBlue, kGreen, kBlue, kGreen, kBlue};
    std::vector<int> withRed = plain;
    withRed[0] = kRed;
    std::string text;
    // Column 0 is red in rows 7, 8 and 14 only, which puts one red on each side of the blast's
    // upper limit and one well inside it. The blue at row 19 shows that other colours next to the
    // touched row are left alone.
    for (int r = 0; r < 20; ++r) text += row(r == 7 || r == 8 || r == 14 ? withRed : plain);
    text += row(std::vector<int>(11, kRed));
    open(text);
    const platform::Ref<ball> above = platform::ref(bubbleAt(7, 0)), lowest = platform::ref(bubbleAt(8, 0)),
                              middle = platform::ref(bubbleAt(14, 0));
    const platform::Ref<ball> blue = platform::ref(bubbleAt(19, 0));
    const tools::ScriptParse script = tools::parseScript("boost ColorBallBoost\nshoot 0\n");
    ASSERT_TRUE(script.error.empty());
    std::string error;
    ASSERT_TRUE(tools::runScript(driver, script.commands, error)) << error;
    EXPECT_FALSE(lowest);
    EXPECT_FALSE(middle);
    EXPECT_TRUE(above) << "row 7 is thirteen rows above the touched row";
    EXPECT_TRUE(blue);
    for (int c = 0; c < 11; ++c) EXPECT_EQ(bubbleAt(20, c), nullptr) << "bottom row, col " << c;
    EXPECT_EQ(mainscript::Instance->boostType, BoostType::None);
}

TEST_F(Shots, ScriptedHorizontalThunderClearsTheRowItLandsIn) {
    std::string text;
    // These rows hold no red, so a loss in row 5 would have to come from the thunder spilling out
    // of its own row.
    for (int r = 0; r < 6; ++r) text += row({kBlue, kGreen, kBlue, kGreen, kBlue, kGreen, kBlue, kGreen, kBlue, kGreen, kBlue});
    // The lowest row has a gap in the middle for the shot.
    text += row({kRed, kRed, kRed, kRed, 0, 0, 0, kRed, kRed, kRed, kRed});
    open(text);
    ASSERT_TRUE(driver.boost("ThunderHBallBoost"));
    const tools::ShotRecord shot = driver.shoot(0);
    ASSERT_TRUE(shot.predicted);
    ASSERT_EQ(shot.predicted->row, 6);
    driver.wait(1);
    for (int c = 0; c < 11; ++c) EXPECT_EQ(bubbleAt(6, c), nullptr) << "landing row, col " << c;
    for (int c = 0; c < 11; ++c) EXPECT_NE(bubbleAt(5, c), nullptr) << "row above, col " << c;
    // Each bubble is worth 10 more than the one before: 10 + 20 + ... + 90 = 450, which is 5 * 9 *
    // 10.
    EXPECT_EQ(mainscript::score, 5 * 9 * 10) << "eight reds and the shot, 10 more each";
    EXPECT_EQ(mainscript::Instance->boostType, BoostType::None);
    // The next bubble in the launcher must not inherit the thunder effect.
    EXPECT_EQ(driver.currentBubble()->object().find("ThunderH(Clone)"), nullptr);
}

TEST_F(Shots, APlusThreeNextToTheLandingCellGivesThreeMoves) {
    open(row({kBlue, kGreen, kBlue, kGreen, kPlus3, kGreen, kBlue, kGreen, kBlue, kGreen, kBlue}));
    // Read after the level opens and before the shot, so the check covers both the move spent and
    // the three gained: from 30 the display would end at 32.
    const float before = LevelData::limitAmountDisplay;
    ASSERT_TRUE(driver.color(kRed));  // no red on the board: nothing pops
    const tools::ShotRecord shot = driver.shootAt(1, 4);
    ASSERT_TRUE(shot.rest);
    driver.wait(1.5);
    EXPECT_FLOAT_EQ(LevelData::limitAmountDisplay, before - 1 + 3);
}

} // namespace
