// The level tools as the level designers run them: the built game binary on files in a folder.
#include <gtest/gtest.h>

#include "support/gameRun.h"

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

    struct Case {
        const char* file;
        std::string text;
        int line;
        const char* reason;
    };
    const std::vector<Case> cases = {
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
    };
    for (const Case& c : cases) write(c.file, c.text);
    write("good.txt", header() + kRow + kRow);
    write("notes.md", "not a level");

    const GameRun run = runGame("--check-levels '" + dir.string() + "'");
    EXPECT_EQ(run.exitCode, 1);
    for (const Case& c : cases) EXPECT_TRUE(run.hasLine(at(c.file, c.line) + c.reason)) << c.file << "\n" << run.output;
    EXPECT_EQ(run.output.find("good.txt"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("notes.md"), std::string::npos);

    // --levels names the default folder.
    EXPECT_EQ(runGame("--levels '" + dir.string() + "' --check-levels").output, run.output);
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
    for (int n = 1; n <= 60; ++n) EXPECT_TRUE(fs::exists(levels / (std::to_string(n) + ".txt"))) << n;
    const GameRun run = runGame("--check-levels '" + levels.string() + "'", Capture::OutAndErrors);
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
    write("9.txt", "MODE 4\nSIZE 11/70\nLIMIT 0/-3\nCOLOR LIMIT 3\nSTARS 10/20/30\nTARGET 1\n" + kRow);
    const GameRun run = runGame("--level-info '" + (dir / "9.txt").string() + "'", Capture::OutAndErrors);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.hasLine(at("9.txt", 1) + "unknown MODE 4")) << run.output;
    EXPECT_TRUE(run.hasLine(at("9.txt", 3) + "negative move limit -3")) << run.output;
    EXPECT_EQ(run.output.find("\"rows\""), std::string::npos) << run.output;

    // The folder check says the same.
    EXPECT_TRUE(runGame("--check-levels '" + dir.string() + "'").hasLine(at("9.txt", 3) + "negative move limit -3"));
}

} // namespace
