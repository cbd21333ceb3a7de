// The level tools as the level designers run them: the built game binary on files in a folder.
#include "support/gameRun.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using testsupport::Capture;
using testsupport::GameRun;
using testsupport::runGame;

// Six header lines, so the first row is line 7.
std::string header(int mode = 0, const std::string& stars = "100/200/300", const std::string& size = "11/70") {
    return "MODE " + std::to_string(mode) + "\nSIZE " + size + "\nLIMIT 0/20\nCOLOR LIMIT 3\nSTARS " + stars +
           "\nTARGET 1\n";
}
const std::string kRow = "1 1 3 3 5 5 1 1 3 3 5\n";

// A level file, and the line and reason the check gives it.
struct FileCase {
    const char* file;
    std::string text;
    int line;
    const char* reason;
};

struct LevelFolder : testsupport::TempFolder {
    std::string at(const std::string& name, int line) const { return (dir / name).string() + ":" + std::to_string(line) + ": "; }
};

TEST_F(LevelFolder, CheckReportsEveryBrokenFileWithLineAndReason) {
    std::string seventyOneRows = header();
    for (int i = 0; i <= 70; ++i) seventyOneRows += kRow;
    std::string roundedTooDeep = header(1);
    roundedTooDeep += "0 0 3 3 3 7 3 3 0 0 0\n";
    for (int i = 1; i < 65; ++i) roundedTooDeep += "\n";  // empty lines take no row
    for (int i = 1; i < 65; ++i) roundedTooDeep += " \n";  // a blank line is a row without cells
    roundedTooDeep += "0 0 0 0 0 3 0 0 0 0 0\n";          // map row 65, line 7 + 64 + 64 + 1

    const std::vector<FileCase> cases = {
        {"notint.txt", header() + kRow + "1 2 x\n", 8, "not an integer: 'x'"},
        {"missing.txt", "MODE 0\nSIZE 11\n" + kRow, 2, "missing value in SIZE"},
        {"toomany.txt", seventyOneRows, 77, "too many cells"},
        {"code.txt", header() + "1 1 3 36 5 5 1 1 3 3 5\n", 7, "code 36 above 35"},
        {"size.txt", header(0, "100/200/300", "10/70") + kRow, 2, "SIZE gives 10 columns"},
        {"rounded.txt", roundedTooDeep, 136, "Rounded level uses map row 65"},
        {"nomode.txt", "SIZE 11/70\nLIMIT 0/20\nCOLOR LIMIT 3\nSTARS 1/2/3\nTARGET 1\n" + kRow, 1, "no MODE line"},
        {"notarget.txt", "MODE 0\nSIZE 11/70\nLIMIT 0/20\nSTARS 1/2/3\n" + kRow, 1, "no TARGET line"},
        {"stars.txt", header(0, "300/300/500") + kRow, 5, "star thresholds not rising: 300/300/500"},
        {"palette.txt", "MODE 0\nSIZE 11/70\nLIMIT 0/20\nSTARS 1/2/3\nTARGET 1\n20 20 6 6\n", 1, "empty colour palette"},
        {"longrow.txt", header() + kRow + "1 1 3 3 5 5 1 1 3 3 5 5\n", 8, "row has 12 codes"},
        // Named at the second SIZE line itself, not as rows "before the SIZE line".
        {"twosizes.txt", header() + kRow + "SIZE 11/70\n" + kRow, 8, "second SIZE line: SIZE is already given at line 2"},
        {"mode.txt", header(9) + kRow, 1, "unknown MODE 9"},
        {"rows.txt", header(0, "100/200/300", "11/200") + kRow, 2, "SIZE gives 200 rows; the board holds 70"},
        {"colours.txt", "MODE 0\nSIZE 11/70\nLIMIT 0/20\nCOLOR LIMIT -2147483648\nSTARS 1/2/3\nTARGET 1\n" + kRow, 4,
         "COLOR LIMIT -2147483648: the game has 1 to 5 colours"},
        {"negstars.txt", header(0, "-5/200/300") + kRow, 5, "star threshold below 0: -5"},
        {"nomoves.txt", "MODE 0\nSIZE 11/70\nLIMIT 0/0\nCOLOR LIMIT 3\nSTARS 1/2/3\nTARGET 1\n" + kRow, 3,
         "LIMIT gives no moves"},
        {"escape.txt", header() + "1 2 \x1b]0;owned\x07\n", 7, "not an integer: '\\x1b]0;owned\\x07'"},
    };
    for (const FileCase& c : cases) write(c.file, c.text);
    write("mixed.txt", header(0, "300/300/500") + kRow + "0 0 0 0 0 0 0 0 0 0 0\n0 0 3 3 0 0 0 0 0 0 0\n");
    write("good.txt", header() + kRow + kRow);
    write("notes.md", "not a level");

    const GameRun run = runGame("--check-levels '" + dir.string() + "'");
    EXPECT_EQ(run.exitCode, 1);
    for (const FileCase& c : cases) EXPECT_TRUE(run.hasLine(at(c.file, c.line) + c.reason)) << c.file << "\n" << run.output;
    EXPECT_FALSE(run.hasLine(at("twosizes.txt", 7) + "row before the SIZE line")) << run.output;
    // An error hides no warning: the designer sees both at once.
    EXPECT_TRUE(run.hasLine(at("mixed.txt", 5) + "star thresholds not rising: 300/300/500")) << run.output;
    EXPECT_TRUE(run.hasLine(at("mixed.txt", 9) + "warning: bubbles at columns 2, 3 hang from nothing when the level starts"))
        << run.output;
    EXPECT_EQ(run.output.find("good.txt"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("notes.md"), std::string::npos);

    // --levels names the default folder.
    EXPECT_EQ(runGame("--levels '" + dir.string() + "' --check-levels").output, run.output);
}

// Files the game reads and could play, but whose boards are plainly not what was meant: each is
// named with its line as a warning, which fails the check only with --strict.
TEST_F(LevelFolder, CheckWarnsAboutDesignFaultsWithTheirLines) {
    auto level = [](int mode, int colours, int target, const std::string& rows) {
        return "MODE " + std::to_string(mode) + "\nSIZE 11/70\nLIMIT 0/20\nCOLOR LIMIT " + std::to_string(colours) +
               "\nSTARS 100/200/300\nTARGET " + std::to_string(target) + "\n" + rows;
    };
    const std::vector<FileCase> cases = {
        // Row 2 touches nothing above it.
        {"loose.txt", level(0, 3, 11, kRow + "0 0 0 0 0 0 0 0 0 0 0\n0 0 3 3 0 0 0 0 0 0 0\n"), 9,
         "warning: bubbles at columns 2, 3 hang from nothing when the level starts"},
        {"colours.txt", level(0, 4, 11, kRow), 4, "warning: COLOR LIMIT 4 but the board shows 3 colours"},
        // A panda walled in by stones that hang from the top: nothing a shot does reaches it.
        {"caged.txt",
         level(2, 3, 2, "20 20 20 20 20 20 20 20 20 20 20\n20 20 8 20 1 1 3 3 5 5 0\n20 20 20 20 1 1 3 3 5 5 5\n"
                        "3 3 5 5 1 1 3 3 10 5 0\n"),
         8, "warning: pandas at column 2 are sealed away: no shot can ever free them"},
        {"caged.txt", "", 6, "warning: TARGET 2 but only 1 panda can ever be freed"},
        // A stone in the top row of a Vertical level is no goal item: ten for TARGET 11, which play
        // can still reach with a shot landing alone in the top row, so no error.
        {"topstone.txt", level(0, 3, 11, "1 1 3 3 5 5 1 1 3 3 20\n"), 6,
         "warning: TARGET 11 but only 10 goal bubbles can ever be freed: the other 1 must come from shots "
         "landing alone in the top row"},
        // A dropped code shifts the rest of its row: the level loads, but not as drawn.
        {"shortrow.txt", level(0, 3, 11, kRow + "1 1 3 3 5 1 1 3 3 5\n"), 8,
         "warning: row has 10 codes; a row holds 11: after a missing code every cell sits a column to the left"},
        {"centre.txt", level(1, 3, 1, "0 0 0 20 20 0 0 0 0 0 0\n0 0 20 7 20 3 3 0 0 0 0\n0 0 0 20 20 0 5 1 0 0 0\n"), 8,
         "warning: the centre bubble at column 3 is sealed away: no shot can ever reach it"},
    };
    for (const FileCase& c : cases)
        if (!c.text.empty()) write(c.file, c.text);
    // The same walls with a way in, or a top stone a fire bubble beside it blasts, warn about nothing.
    write("open.txt", level(2, 3, 1, "20 20 20 20 20 20 20 20 20 20 20\n20 20 8 20 1 1 3 3 5 5 0\n20 20 0 20 1 1 3 3 5 5 5\n"));
    write("fire.txt", level(0, 3, 10, "1 1 3 3 5 5 1 1 3 32 20\n"));

    const GameRun run = runGame("--check-levels '" + dir.string() + "'");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    for (const FileCase& c : cases) EXPECT_TRUE(run.hasLine(at(c.file, c.line) + c.reason)) << c.file << "\n" << run.output;
    EXPECT_EQ(run.output.find("open.txt"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("fire.txt"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("valid, 7 warnings"), std::string::npos) << run.output;

    const GameRun strict = runGame("--check-levels '" + dir.string() + "' --strict");
    EXPECT_EQ(strict.exitCode, 1);
    // The same lines; only the summary differs (it goes to the error stream when the check fails).
    EXPECT_EQ(strict.output, run.output.substr(0, run.output.rfind('\n', run.output.size() - 2) + 1));

    // The record of a file with warnings is still shown.
    EXPECT_EQ(runGame("--level-info '" + (dir / "colours.txt").string() + "'").exitCode, 0);
}

// What is not a regular file is never opened for reading in a way that blocks, nor read without
// end; it is reported where it stands, as every other bad file is.
TEST_F(LevelFolder, InputsThatAreNotSmallRegularFilesAreRefusedWithAReason) {
    write("1.txt", header() + kRow);
    ASSERT_EQ(mkfifo((dir / "2.txt").c_str(), 0600), 0);
    fs::create_directory(dir / "3.txt");
    write("4.txt", header() + std::string(1 << 20, '\n'));  // over 1 MiB
    const GameRun check = runGame("--check-levels '" + dir.string() + "'");
    EXPECT_EQ(check.exitCode, 1);
    EXPECT_TRUE(check.hasLine(at("2.txt", 1) + "not a regular file")) << check.output;
    EXPECT_TRUE(check.hasLine(at("3.txt", 1) + "is a folder")) << check.output;
    EXPECT_TRUE(check.hasLine(at("4.txt", 1) + "larger than 1 MiB")) << check.output;

    // The game itself does not wait on the FIFO either: level 2 is reported and not played.
    write("s.txt", "shoot 0\n");
    const GameRun play = runGame("--headless --level 2 --levels '" + dir.string() + "' --script '" +
                                 (dir / "s.txt").string() + "'", Capture::OutAndErrors);
    EXPECT_EQ(play.exitCode, 1);
    EXPECT_NE(play.output.find((dir / "2.txt").string() + ": not a regular file"), std::string::npos) << play.output;

    struct Case {
        std::string arguments;
        std::string message;
    };
    for (const Case& c : {Case{"--level-info /dev/zero", "/dev/zero: not a regular file"},
                          Case{"--level-info '" + (dir / "4.txt").string() + "'", "4.txt: larger than 1 MiB"},
                          Case{"--headless --level 1 --script /dev/zero", "/dev/zero: not a regular file"},
                          Case{"--headless --level 1 --script '" + (dir / "2.txt").string() + "'", "2.txt: not a regular file"}}) {
        const GameRun run = runGame(c.arguments, Capture::OutAndErrors);
        EXPECT_NE(run.exitCode, 0) << c.arguments;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << c.arguments << "\n" << run.output;
    }
}

TEST_F(LevelFolder, ScriptErrorsNameFileAndLine) {
    write("bad.txt", "wait 1\nboost Nope\n");
    write("refused.txt", "tap MenuComplete/Continue\n");
    const std::string level = " --levels '" + std::string(BUBBLES_TEST_ASSETS) + "/levels' --level 1 --script '";
    const GameRun bad = runGame("--headless" + level + (dir / "bad.txt").string() + "'", Capture::OutAndErrors);
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_TRUE(bad.hasLine(at("bad.txt", 2) + "unknown boost \"Nope\"")) << bad.output;
    const GameRun refused = runGame("--headless" + level + (dir / "refused.txt").string() + "'", Capture::OutAndErrors);
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.hasLine(at("refused.txt", 1) + "tap could not be done now")) << refused.output;
}

TEST_F(LevelFolder, CheckPassesAValidFolderAndFailsAnEmptyOne) {
    EXPECT_EQ(runGame("--check-levels '" + dir.string() + "'").exitCode, 1) << "no level files is an error";
    write("1.txt", header() + kRow);
    const GameRun run = runGame("--check-levels '" + dir.string() + "'");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_NE(run.output.find("1 level file in"), std::string::npos) << run.output;
    EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1);
}

TEST(ShippedLevels, EveryLevelPassesTheCheck) {
    const fs::path levels = fs::path(BUBBLES_TEST_ASSETS) / "levels";
    // Numbered from 1 without a gap, as the map counts them; the saga has 200.
    int count = 0;
    while (fs::exists(levels / (std::to_string(count + 1) + ".txt"))) ++count;
    EXPECT_EQ(count, 200);
    EXPECT_EQ(std::distance(fs::directory_iterator(levels), fs::directory_iterator()), count);
    const GameRun run = runGame("--check-levels '" + levels.string() + "' --strict", Capture::OutAndErrors);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("all valid"), std::string::npos) << run.output;
}

TEST_F(LevelFolder, LevelInfoGivesTheRecordTheGameReads) {
    write("7.txt", "MODE 2\nSIZE 11/70\nLIMIT 0/12\nCOLOR LIMIT 4\nSTARS 10/20/30\nTARGET 1\n23 3 3 5\n\n8 0 -1\n");
    const GameRun run = runGame("--level-info '" + (dir / "7.txt").string() + "'");
    ASSERT_EQ(run.exitCode, 0);
    for (const char* part : {"\"mode\": 2,", "\"maxCols\": 11,", "\"maxRows\": 70,", "\"limitType\": 0,",
                             "\"limitAmount\": 12,", "\"limitAmountDisplay\": 12,", "\"colors\": 4,",
                             "\"colorsDict\": {\"0\": 3, \"1\": 5},", "\"star1\": 10,", "\"star3\": 30,",
                             "\"TotalTargets\": 1,", "[23, 3, 3, 5],\n    [8, 0, -1]\n  ]"})
        EXPECT_NE(run.output.find(part), std::string::npos) << part << "\n" << run.output;

    write("8.txt", "MODE 2\nSIZE 11/70\n1 2\n3 ?\n");
    const GameRun bad = runGame("--level-info '" + (dir / "8.txt").string() + "'", Capture::OutAndErrors);
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_TRUE(bad.hasLine(at("8.txt", 4) + "not an integer: '?'")) << bad.output;
}

// What the reader takes but no level can be played with: the record is not shown.
TEST_F(LevelFolder, LevelInfoRefusesWhatTheCheckRejects) {
    write("9.txt", "MODE 0\nSIZE 11/70\nLIMIT 0/-3\nCOLOR LIMIT 3\nSTARS 10/20/30\nTARGET 1\n" + kRow);
    write("10.txt", "MODE 4\nSIZE 11/70\nLIMIT 0/20\nCOLOR LIMIT 3\nSTARS 10/20/30\nTARGET 1\n" + kRow);
    const GameRun negative = runGame("--level-info '" + (dir / "9.txt").string() + "'", Capture::OutAndErrors);
    EXPECT_EQ(negative.exitCode, 1);
    EXPECT_TRUE(negative.hasLine(at("9.txt", 3) + "negative move limit -3")) << negative.output;
    EXPECT_EQ(negative.output.find("\"rows\""), std::string::npos) << negative.output;
    const GameRun mode = runGame("--level-info '" + (dir / "10.txt").string() + "'", Capture::OutAndErrors);
    EXPECT_EQ(mode.exitCode, 1);
    EXPECT_TRUE(mode.hasLine(at("10.txt", 1) + "unknown MODE 4")) << mode.output;
    EXPECT_EQ(mode.output.find("\"rows\""), std::string::npos) << mode.output;

    // The folder check says the same.
    const GameRun check = runGame("--check-levels '" + dir.string() + "'");
    EXPECT_TRUE(check.hasLine(at("9.txt", 3) + "negative move limit -3")) << check.output;
    EXPECT_TRUE(check.hasLine(at("10.txt", 1) + "unknown MODE 4")) << check.output;
}

} // namespace
