/*
 * Checks how a cell code from a level splits into a main colour, a captive and a tag, and how the
 * move allowances are clamped. A table of codes is run through the three mappings, whose answers
 * must also agree with each other through the colour's name. A second test covers the names of the
 * whole code range and the values just outside it. The last one writes to class-wide allowances,
 * which outlive the test.
 */
#include "level/LevelData.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// One code with the three answers expected for it; `captive` is CaptiveKind::None where the bubble
// holds nothing.
struct CodeCase {
    int code;
    BallColor mainColor;
    int captive;
    const char* tag;
};

// The boundaries of every captive group, the kinds that keep their own code, and one of each
// colour folding onto red.
const CodeCase kCodes[] = {
    {1, BallColor::blue, CaptiveKind::None, "blue"},
    {5, BallColor::yellow, CaptiveKind::None, "yellow"},
    {6, BallColor::random, CaptiveKind::None, "random"},
    {7, BallColor::centerball, CaptiveKind::None, "centerball"},
    {8, BallColor::blue, CaptiveKind::Panda, "blue"},
    {10, BallColor::red, CaptiveKind::Panda, "red"},
    {12, BallColor::yellow, CaptiveKind::Panda, "yellow"},
    {13, BallColor::largepanda, CaptiveKind::None, "largepanda"},
    {14, BallColor::blue, CaptiveKind::Key, "blue"},
    {16, BallColor::red, CaptiveKind::Key, "red"},
    {18, BallColor::yellow, CaptiveKind::Key, "yellow"},
    {19, BallColor::largekey, CaptiveKind::None, "largekey"},
    {20, BallColor::stone, CaptiveKind::None, "stone"},
    {21, BallColor::blue, CaptiveKind::Chain, "blue"},
    {23, BallColor::red, CaptiveKind::Chain, "red"},
    {25, BallColor::yellow, CaptiveKind::Chain, "yellow"},
    {26, BallColor::blue, CaptiveKind::Spider, "blue"},
    {28, BallColor::red, CaptiveKind::Spider, "red"},
    {29, BallColor::violet, CaptiveKind::Spider, "violet"},
    {30, BallColor::yellow, CaptiveKind::Spider, "yellow"},
    {31, BallColor::plus3, CaptiveKind::None, "plus3"},
    {32, BallColor::fire, CaptiveKind::None, "fire"},
    {33, BallColor::thunder, CaptiveKind::None, "thunder"},
    {34, BallColor::water, CaptiveKind::None, "water"},
    {35, BallColor::spider, CaptiveKind::None, "spider"},
};

TEST(CellCodes, MainColourCaptiveAndTagAgree) {
    // Within a captive group the codes follow the order of the plain colours. Code 10 is the third
    // of the panda run 8 to 12, so it folds onto plain code 3, red, and keeps Panda as its
    // captive.
    for (const CodeCase& c : kCodes) {
        SCOPED_TRACE("code " + std::to_string(c.code));
        EXPECT_EQ(ConvertColor(c.code), c.mainColor);
        EXPECT_EQ(PandaKeyBall(c.code), c.captive);
        EXPECT_EQ(GetTag(c.code), c.tag);
        // The tag is always the name of the main colour.
        EXPECT_EQ(GetTag(c.code), ballColorName(ConvertColor(c.code)));
    }
}

TEST(CellCodes, EveryCodeHasADistinctNameAndNothingOutsideHas) {
    EXPECT_EQ(ballColorName(0), "none");
    EXPECT_EQ(ballColorName(-1), "");
    EXPECT_EQ(ballColorName(kLastBallCode + 1), "");
    for (int a = 0; a <= kLastBallCode; ++a) {
        ASSERT_FALSE(ballColorName(a).empty()) << a;
        // Starting at a + 1 compares each pair of names once and never a name with itself.
        for (int b = a + 1; b <= kLastBallCode; ++b) EXPECT_NE(ballColorName(a), ballColorName(b)) << a << " " << b;
    }
    // Out-of-range codes pass through the mappings untouched rather than folding onto a colour.
    EXPECT_EQ(ConvertColor(-1), static_cast<BallColor>(-1));
    EXPECT_EQ(ConvertColor(36), static_cast<BallColor>(36));
    EXPECT_EQ(PandaKeyBall(36), CaptiveKind::None);
}

TEST(LevelRecord, MoveAllowancesNeverGoBelowZero) {
    // Clamping happens on every write, not on reading: 2 - 5 is stored as 0, so adding 5 gives 5
    // and not 2. The casts take the plain number out of the field's own type.
    LevelData::limitAmount = -1;
    EXPECT_EQ(float(LevelData::limitAmount), 0.0f);
    LevelData::limitAmountDisplay = 2;
    LevelData::limitAmountDisplay -= 5;
    EXPECT_EQ(float(LevelData::limitAmountDisplay), 0.0f);
    LevelData::limitAmountDisplay += 5;  // extra moves after running dry count from zero
    EXPECT_EQ(float(LevelData::limitAmountDisplay), 5.0f);
    // Both values are shared by the whole process, so the test leaves them at 40 instead of at
    // what its last steps produced.
    LevelData::limitAmount = 40;
    LevelData::limitAmountDisplay = 40;
}

} // namespace
