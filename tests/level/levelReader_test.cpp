/*
 * Level texts go through ProcessGameDataFromString, and the checks look in two places: the
 * LevelReadResult it returns and the static LevelData record it fills. The first fixture works on
 * strings and a seeded random source, adding the headers a case does not care about. The second
 * puts texts under "Levels/N" in a headless engine and goes through LevelLoader and
 * LevelData::GetTarget, which choose the file and log what is wrong with it. LevelData outlives a
 * read, so the order of reads and resets within a test matters.
 */
#include "level/levelReader.h"

#include "platform/random.h"
#include "platform/runValue.h"
#include "platform/store.h"
#include "support/headless.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

namespace {

// The reader fills the run's level record: each case starts from what a new engine starts with.
void resetLevelData() { platform::RunValues::resetAll(); }

// Copies the colours out in iteration order. A wrong key is a non-fatal failure, so the caller
// still gets the whole list to compare.
std::vector<BallColor> palette() {
    std::vector<BallColor> out;
    int expectedKey = 0;
    for (const auto& [key, color] : LevelData::colorsDict) {
        EXPECT_EQ(key, expectedKey++) << "palette keys must run 0, 1, 2... without gaps";
        out.push_back(color);
    }
    return out;
}

// GoogleTest builds a new fixture for each test, so the source starts at seed 3 again and a
// setSeed in one test does not change the draws of another.
struct LevelReader : ::testing::Test {
    platform::Random random{3};
    void SetUp() override { resetLevelData(); }
    // The text as a level file: the headers a case leaves out are added after it (a missing
    // header is an error of its own, tested on its own).
    LevelReadResult read(std::string text) {
        // The prefix is the keyword with its blank, "MODE 0" giving "MODE ", and it counts only at
        // the start of the text or after a newline. So "COLOR LIMIT 4" is not taken for a LIMIT
        // header and "LIMIT 0/40" is still added. A case's text must end in a newline, or the
        // first added header would join its last line.
        for (const char* header : {"MODE 0", "SIZE 11/70", "LIMIT 0/40", "TARGET 1"}) {
            const std::string prefix = std::string(header).substr(0, std::string(header).find(' ') + 1);
            if (text.rfind(prefix, 0) != 0 && text.find("\n" + prefix) == std::string::npos) text += std::string(header) + "\n";
        }
        // The additions stand at the end, so the line numbers of the case's own text stay as
        // written.
        return readAsIs(text);
    }
    // For cases where a missing header, the first bytes or the exact end of the text matter.
    LevelReadResult readAsIs(const std::string& text) { return ProcessGameDataFromString(text, random); }
};

// A row starts at row * 11 in the map, whatever number of codes the row before it listed.
TEST_F(LevelReader, ReadsEveryHeaderAndStoresRowsAtTheirStride) {
    const LevelReadResult r = read("MODE 2\n"
                                   "SIZE 11/70\n"
                                   "LIMIT 0/33\n"
                                   "COLOR LIMIT 4\n"
                                   "STARS 1000/2500/4000\n"
                                   "TARGET 3\n"
                                   "0 3 3 8 0 0 0 0 0 0 4\n"
                                   "1 20\n");
    // The reader's own line and reason are printed on failure; the checks below mean nothing after
    // a failed read.
    ASSERT_TRUE(r.ok) << r.error.line << ": " << r.error.reason;
    EXPECT_EQ(LevelData::mode, ModeGame::Animals);
    EXPECT_EQ(r.maxCols, 11);
    EXPECT_EQ(r.maxRows, 70);
    EXPECT_EQ(r.limitType, LIMIT::MOVES);
    EXPECT_EQ(float(LevelData::limitAmount), 33.0f);
    EXPECT_EQ(float(LevelData::limitAmountDisplay), 33.0f);
    EXPECT_EQ(LevelData::colors, 4);
    EXPECT_EQ(LevelData::star1, 1000);
    EXPECT_EQ(LevelData::star2, 2500);
    EXPECT_EQ(LevelData::star3, 4000);
    EXPECT_EQ(r.TotalTargets, 3);
    EXPECT_EQ(LevelData::map[1], 3);
    EXPECT_EQ(LevelData::map[3], 8);
    EXPECT_EQ(LevelData::map[10], 4);
    // The second row, "1 20", begins at 1 * 11 + 0 = 11, so its second code lands at 12.
    EXPECT_EQ(LevelData::map[11], 1);
    EXPECT_EQ(LevelData::map[12], 20);
    ASSERT_EQ(r.rows.size(), 2u);
    EXPECT_EQ(r.rows[1].line, 8);
    EXPECT_EQ(r.targetLine, 6);
    // The rows name colours, so COLOR LIMIT does not decide the palette.
    EXPECT_TRUE(r.paletteFromRows);
    // Codes 3, 4 and 1 bring red, violet and blue in that order. The second 3 and the codes 0, 8
    // and 20 add nothing.
    EXPECT_EQ(palette(), (std::vector<BallColor>{BallColor::red, BallColor::violet, BallColor::blue}));
}

// With the three mark bytes left on, the first line would not begin with its keyword and would be
// read as a row. It needs readAsIs: read() would not find "MODE " at position 0, would append
// "MODE 0", and that later line would win over MODE 2.
TEST_F(LevelReader, AByteOrderMarkIsNoPartOfTheFirstLine) {
    const LevelReadResult r = readAsIs("\xEF\xBB\xBFMODE 2\nSIZE 11/70\nLIMIT 0/5\nTARGET 1\n1 3\n");
    ASSERT_TRUE(r.ok) << r.error.line << ": " << r.error.reason;
    EXPECT_EQ(LevelData::mode, ModeGame::Animals);
    EXPECT_EQ(r.modeLine, 1);
    EXPECT_EQ(LevelData::map[1], 3);
}

// The two reads follow each other without a reset, so the second also shows that a read replaces
// the palette instead of adding to it.
TEST_F(LevelReader, PaletteTakesPlainColoursInOrderOfFirstAppearance) {
    // A red chain (23) is red on the board but not a plain colour: it adds nothing.
    ASSERT_TRUE(read("SIZE 11/70\n23 3 3 5\n").ok);
    EXPECT_EQ(palette(), (std::vector<BallColor>{BallColor::red, BallColor::yellow}));

    // Yellow from the first read is gone, and the keys start at 0 again. Red comes last because
    // its code 3 appears after those of violet and blue.
    ASSERT_TRUE(read("SIZE 11/70\n20 4 13\n1 4 3 6\n").ok);
    EXPECT_EQ(palette(), (std::vector<BallColor>{BallColor::violet, BallColor::blue, BallColor::red}));
}

// The codes 6 and 20 are no plain colours, so the palette is yellow, red and then draws from the
// three extras. A limit of 4 gives yellow, red and two extras; a limit of 2 or less gives just the
// first two. The lowest int is written as -2147483647 - 1 because 2147483648 does not fit an int
// before the minus is applied.
TEST_F(LevelReader, PaletteWithoutPlainColoursComesFromColorLimit) {
    const std::set<BallColor> extras = {BallColor::blue, BallColor::green, BallColor::violet};
    struct Case {
        int colors;
        // The limit held between 2 and 5.
        std::size_t size;
    };
    // Above five the request cannot be met: the palette stops at all five colours. The extremes
    // must not overflow on the way (the sanitizer build aborts on that).
    for (Case c : {Case{-2147483647 - 1, 2}, Case{-1, 2}, Case{2, 2}, Case{3, 3}, Case{4, 4}, Case{5, 5},
                   Case{9, 5}, Case{2147483647, 5}}) {
        // Several seeds, because a colour drawn twice might show up with some draws and not with
        // others.
        for (std::uint64_t seed = 1; seed <= 8; ++seed) {
            SCOPED_TRACE("colors " + std::to_string(c.colors) + " seed " + std::to_string(seed));
            random.setSeed(seed);
            const LevelReadResult r = read("COLOR LIMIT " + std::to_string(c.colors) + "\nSIZE 11/70\n6 6 20\n");
            ASSERT_TRUE(r.ok);
            EXPECT_FALSE(r.paletteFromRows);
            const std::vector<BallColor> p = palette();
            ASSERT_EQ(p.size(), c.size);
            EXPECT_EQ(p[0], BallColor::yellow);
            EXPECT_EQ(p[1], BallColor::red);
            // A set drops duplicates, so equal sizes mean that all colours differ.
            EXPECT_EQ(std::set<BallColor>(p.begin(), p.end()).size(), p.size()) << "a colour twice";
            for (std::size_t i = 2; i < p.size(); ++i) EXPECT_TRUE(extras.count(p[i]));
        }
    }
}

// With a limit of 3, key 2 is the single drawn colour. An even draw would miss one of the three
// candidates in 40 tries less than once in a million, and the fixed seeds make the outcome the
// same on each run.
TEST_F(LevelReader, ThirdPaletteColourIsDrawnFromAllThreeCandidates) {
    std::set<BallColor> seen;
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        random.setSeed(seed);
        ASSERT_TRUE(read("COLOR LIMIT 3\n").ok);
        seen.insert(LevelData::colorsDict.at(2));
    }
    EXPECT_EQ(seen, (std::set<BallColor>{BallColor::blue, BallColor::green, BallColor::violet}));
}

// Values a case does not name come from the headers read() adds, limit 40 and mode 0, or from the
// reset record: colors is 0 because no COLOR LIMIT line is added.
TEST_F(LevelReader, HeaderValuesAtTheirEdges) {
    struct Case {
        const char* name;
        const char* text;
        float limit;
        ModeGame mode;
        int colors;
    };
    // In KeywordRemovedWherever the word LIMIT is taken out at both places, so "LIMIT 0/2LIMIT0"
    // becomes "0/20" and the limit is 20. In LaterModeWins both modes are valid and the second
    // overwrites the first.
    const Case cases[] = {
        {"NegativeLimitClampsToZero", "LIMIT 0/-3\n", 0, ModeGame::Vertical, 0},
        {"ColorLimitIsNeverALimitLine", "COLOR LIMIT 4\n", 40, ModeGame::Vertical, 4},
        {"LaterModeWins", "MODE 1\nMODE 3\n", 40, ModeGame::Key, 0},
        {"BlanksAndCarriageReturnsAroundValues", "LIMIT 0 / 25\r\nMODE  2 \r\n", 25, ModeGame::Animals, 0},
        {"ExplicitPlusSign", "LIMIT 0/+12\n", 12, ModeGame::Vertical, 0},
        {"ExtraSlashValuesIgnored", "LIMIT 0/18/99\n", 18, ModeGame::Vertical, 0},
        {"KeywordRemovedWherever", "LIMIT 0/2LIMIT0\n", 20, ModeGame::Vertical, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Keeps one row's values from reaching the next: colors is 4 in the second row and must be
        // 0 in the third.
        resetLevelData();
        const LevelReadResult r = read(c.text);
        ASSERT_TRUE(r.ok) << r.error.reason;
        EXPECT_EQ(float(LevelData::limitAmount), c.limit);
        EXPECT_EQ(float(LevelData::limitAmountDisplay), c.limit);
        EXPECT_EQ(LevelData::mode, c.mode);
        EXPECT_EQ(LevelData::colors, c.colors);
    }
}

// The "1" is row 0, the blank line is row 1 and fills cells 11 to 21 with zeros, and the "2" is
// row 2, which starts at 2 * 11 = 22.
TEST_F(LevelReader, BlankRowsTakeARowIndexButEmptyLinesDoNot) {
    // Line 3 is empty (skipped); line 4 holds only blanks: a row without cells.
    ASSERT_TRUE(read("SIZE 11/70\n1\n\n   \n2\n").ok);
    EXPECT_EQ(LevelData::map[0], 1);
    EXPECT_EQ(LevelData::map[11], 0);
    EXPECT_EQ(LevelData::map[22], 2);
}

// A leftover 9 would otherwise stand on the new board as a cell its file does not have.
TEST_F(LevelReader, ClearsCellsTheFileDoesNotList) {
    LevelData::map.fill(9);  // an earlier, bigger level
    ASSERT_TRUE(read("SIZE 11/70\n1 1 1\n").ok);
    EXPECT_EQ(LevelData::map[0], 1);
    // Three listed cells are non-zero, so the other kCells - 3 must have gone from 9 to 0.
    EXPECT_EQ(std::count(LevelData::map.begin(), LevelData::map.end(), 0), LevelData::kCells - 3);
}

// 70 rows of 11 make 770 cells. Code 35 closes each row, so finding it at the last index, 69 * 11
// + 10 = 769, shows that the last row was stored in full.
TEST_F(LevelReader, FullMapFitsExactly) {
    std::string text = "SIZE 11/70\n";
    for (int row = 0; row < LevelData::kRows; ++row) text += "1 2 3 4 5 1 2 3 4 5 35\n";
    ASSERT_TRUE(read(text).ok);
    EXPECT_EQ(LevelData::map[LevelData::kCells - 1], 35);
}

TEST_F(LevelReader, MalformedFileStopsAtItsLine) {
    std::string seventyOneRows = "SIZE 11/70\n";
    for (int row = 0; row <= LevelData::kRows; ++row) seventyOneRows += "1 1 1 1 1 1 1 1 1 1 1\n";
    std::string lastRowTooLong = "SIZE 11/70\n";
    for (int row = 1; row < LevelData::kRows; ++row) lastRowTooLong += "1\n";
    lastRowTooLong += "1 1 1 1 1 1 1 1 1 1 1 1\n";
    struct Case {
        const char* name;
        std::string text;
        int line;
        const char* reason;
    };
    const Case cases[] = {
        {"ModeNotAnInteger", "MODE x\nMODE 2\n", 1, "not an integer in MODE: 'x'"},
        {"SizeWithOneNumber", "MODE 0\n\n\nSIZE 11\n", 4, "missing value in SIZE"},
        {"StarsWithTwoNumbers", "STARS 100/200\n", 1, "missing value in STARS"},
        {"TargetWithoutValue", "TARGET \n", 1, "missing value in TARGET"},
        // Without its blank the keyword is no header: the line is a row and fails as one.
        {"KeywordWithoutBlankIsARow", "TARGET\n", 1, "not an integer: 'TARGET'"},
        {"TargetOutOfRange", "TARGET 99999999999\n", 1, "not an integer in TARGET: '99999999999'"},
        {"CellNotAnInteger", "SIZE 11/70\n1 2 3\n1 2 x\n", 3, "not an integer: 'x'"},
        {"CellWithTab", "SIZE 11/70\n1\t2\n", 2, "not an integer: '1\\t2'"},
        {"LoneCarriageReturnLine", "SIZE 11/70\r\n1 2\r\n\r\n3\r\n", 3, "not an integer: '\\r'"},
        {"UnknownMode", "MODE 4\n", 1, "unknown MODE 4"},
        {"NegativeMode", "MODE -2147483648\n", 1, "unknown MODE -2147483648"},
        {"MoreColumnsThanTheBoard", "SIZE 12/70\n1\n", 1, "SIZE gives 12 columns; the board has 11"},
        {"NoColumns", "SIZE 0/70\n1\n", 1, "SIZE gives 0 columns"},
        {"MoreRowsThanTheLattice", "MODE 0\nSIZE 11/71\n", 2, "SIZE gives 71 rows; the board holds 70"},
        {"EscapeBytesShownEscaped", std::string("SIZE 11/70\n1 \x1b[2J\0x\n", 20), 2, "not an integer: '\\x1b[2J\\x00x'"},
        // Without a header the board would be built from what the level before left behind.
        {"EmptyFile", "", 1, "no MODE, SIZE, LIMIT or TARGET line"},
        {"OnlyEmptyLines", "\n\n", 1, "no MODE, SIZE, LIMIT or TARGET line"},
        {"OnlyBlankRows", "   \n\n", 1, "no MODE, SIZE, LIMIT or TARGET line"},
        {"NoTarget", "MODE 0\nSIZE 11/70\nLIMIT 0/9\nSTARS 1/2/3\n1 1\n", 1, "no TARGET line"},
        {"NoLimitNoTarget", "MODE 0\nSIZE 11/70\n1 1\n", 1, "no LIMIT or TARGET line"},
        {"NoModeOrSize", "LIMIT 0/9\nTARGET 1\n", 1, "no MODE or SIZE line"},
        {"ByteOrderMarkThenABadLine", "\xEF\xBB\xBFMODE x\n", 1, "not an integer in MODE: 'x'"},
        {"SeventyOneRows", seventyOneRows, 72, "too many cells"},
        {"TwelveCodesInTheLastRow", lastRowTooLong, 71, "too many cells"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetLevelData();
        const LevelReadResult r = readAsIs(c.text);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.error.line, c.line);
        // A match at position 0 means the message begins with the expected text; more may follow
        // it.
        EXPECT_EQ(r.error.reason.rfind(c.reason, 0), 0u) << r.error.reason;
    }
    // Nothing after the bad line is applied.
    resetLevelData();
    read("MODE x\nMODE 2\n");
    EXPECT_EQ(LevelData::mode, ModeGame::Vertical);
}

// Quiet keeps the log out of the test output, while logLines() still collects it for the checks.
struct LevelLoading : testsupport::HeadlessEngine {
    void SetUp() override { engine.setLogQuiet(true); }
    // Looks for the part at any position, so a test need not know what stands before it in the
    // line.
    bool logHas(const std::string& part) const {
        const auto& lines = engine.logLines();
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& l) { return l.find(part) != std::string::npos; });
    }
};

// Nothing is stored under OpenLevel at first, which reads as 0 and leads to level 1.
TEST_F(LevelLoading, OpenLevelChoosesTheFileAndZeroMeansLevelOne) {
    engine.resources().addText("Levels/1", "MODE 0\nSIZE 11/70\nLIMIT 0/9\nTARGET 1\n3\n");
    engine.resources().addText("Levels/4", "MODE 0\nSIZE 11/70\nLIMIT 0/9\nTARGET 4\n5\n");
    LevelLoader loader{engine};
    ASSERT_TRUE(loader.LoadLevel());
    EXPECT_EQ(loader.currentLevel, 1);
    EXPECT_EQ(loader.result.TotalTargets, 1);

    // The same loader is used again, so the targets going from 1 to 4 show that the earlier result
    // was replaced.
    engine.store().setInt("OpenLevel", 4);
    ASSERT_TRUE(loader.LoadLevel());
    EXPECT_EQ(loader.currentLevel, 4);
    EXPECT_EQ(loader.result.TotalTargets, 4);
    EXPECT_EQ(loader.result.maxCols, 11);
    EXPECT_EQ(LevelData::map[0], 5);
}

// A file that is absent has no line to name; a malformed one is logged as file, line and reason.
TEST_F(LevelLoading, MissingOrMalformedFileFailsWithFileLineAndReason) {
    LevelLoader loader{engine};
    EXPECT_FALSE(loader.LoadDataFromLocal(9999));
    EXPECT_TRUE(logHas("9999.txt: no such level file"));

    engine.resources().addText("Levels/9998", "MODE 0\nSIZE 11/70\n1 2 ?\n");
    EXPECT_FALSE(loader.LoadDataFromLocal(9998));
    EXPECT_EQ(loader.result.error.line, 3);
    EXPECT_TRUE(logHas("9998.txt:3: not an integer: '?'"));
}

// GetTarget is more than a query: it sets LevelData::mode and empties the palette. The calls below
// build on each other, since the mode one leaves behind is what the next starts from.
TEST_F(LevelLoading, GetTargetReadsOnlyTheLastModeLine) {
    engine.resources().addText("Levels/7", "MODE 2\nSTARS 5/6/7\nLIMIT 0/3\nMODE 3\n1 2\n");
    // Planted values: the colour must be gone after the call, the cell must still be there.
    LevelData::colorsDict[0] = BallColor::red;
    LevelData::map[0] = 33;
    EXPECT_EQ(LevelData::GetTarget(7), Target::Key);
    EXPECT_EQ(LevelData::mode, ModeGame::Key);
    EXPECT_TRUE(LevelData::colorsDict.empty());
    // The rest of the record belongs to the level being played.
    EXPECT_EQ(LevelData::star1, 0);
    // The file's LIMIT 0/3 and STARS 5/6/7 were not applied.
    EXPECT_EQ(float(LevelData::limitAmount), 40.0f);
    EXPECT_EQ(LevelData::map[0], 33);

    engine.resources().addText("Levels/8", "SIZE 11/70\n1\n");
    EXPECT_EQ(LevelData::GetTarget(8), Target::Key) << "no MODE line keeps the mode";
    EXPECT_EQ(LevelData::GetTarget(9999), Target::Key);
    engine.resources().addText("Levels/10", "MODE 1\nMODE 9\n");
    // The mode before this call was Key, so Cherry cannot be a value left over from it.
    EXPECT_EQ(LevelData::GetTarget(10), Target::Cherry) << "an unknown mode is no goal";
    engine.resources().addText("Levels/11", "\xEF\xBB\xBFMODE 2\n");
    EXPECT_EQ(LevelData::GetTarget(11), Target::Animal) << "a byte-order mark hides no MODE line";
    // A level start asks for the goal before the board is read: the reader alone names a fault,
    // once, so a bad file is not reported twice in two wordings.
    EXPECT_TRUE(engine.logLines().empty()) << engine.logLines().front();
}

} // namespace
