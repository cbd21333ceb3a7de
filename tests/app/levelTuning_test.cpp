// The figures the levels table is judged by, and what a regenerated table keeps of the old file.
#include "app/levelTuning.h"
#include "support/gameRun.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

TEST(LevelTuning, SpearmanRanksWithTiesSharingTheirMeanRank) {
    struct Case {
        std::vector<double> x, y;
        double rho;
    };
    const std::vector<Case> cases = {
        {{1, 2, 3, 4}, {10, 20, 30, 40}, 1.0},
        {{1, 2, 3, 4}, {0.9, 0.5, 0.2, 0.1}, -1.0},
        {{1, 2, 3, 4, 5}, {1, 100, 2, 3, 4}, 0.4},  // one outlier costs only its rank
        {{1, 2, 3, 4}, {0, 0, 1, 1}, 0.894427},      // ties: ranks 1.5, 1.5, 3.5, 3.5
        {{1, 2, 3}, {5, 5, 5}, 0.0},                 // a constant series correlates with nothing
        {{1}, {1}, 0.0},
    };
    for (const Case& c : cases) EXPECT_NEAR(app::spearman(c.x, c.y), c.rho, 1e-5) << c.rho;

    std::vector<app::LevelTuning> levels(4);
    const double wins[] = {1.0, 0.9, 0.95, 0.5};
    for (int i = 0; i < 4; ++i) {
        levels[std::size_t(i)].level = i + 1;
        levels[std::size_t(i)].strongWinRate = wins[i];
    }
    EXPECT_NEAR(app::levelLossCorrelation(levels), 0.8, 1e-9);
    EXPECT_NE(app::levelsMarkdown(levels, 20).find(
                  "Spearman correlation between level number and the strong player's loss rate: 0.80"),
              std::string::npos);
}

struct Notes : testsupport::TempFolder {};

TEST_F(Notes, ARegeneratedTableKeepsTheNotesUnderIt) {
    write("levels.md", "# Levels\n\n| level |\n|---:|\n| 1 |\n\n## Teaching order\n\nFire at 9.\n\n## More\nx\n");
    EXPECT_EQ(app::handWrittenNotes((dir / "levels.md").string()), "\n## Teaching order\n\nFire at 9.\n\n## More\nx\n");
    write("bare.md", "# Levels\n\n| level |\n");
    EXPECT_EQ(app::handWrittenNotes((dir / "bare.md").string()), "");
    EXPECT_EQ(app::handWrittenNotes((dir / "absent.md").string()), "");
}

struct Tune : testsupport::TempFolder {
    std::string limitOf(const std::string& name) {
        std::ifstream in(dir / name);
        for (std::string line; std::getline(in, line);)
            if (line.rfind("LIMIT ", 0) == 0) return line;
        return "";
    }
};

// Far too many moves on both levels: the tuner cuts the second, the first keeps its allowance.
TEST_F(Tune, TheFirstLevelKeepsItsMovesWhileTheOthersAreRetuned) {
    std::ifstream shipped(std::string(BUBBLES_TEST_ASSETS) + "/levels/2.txt");
    std::string board;
    for (std::string line; std::getline(shipped, line);)
        board += (line.rfind("LIMIT ", 0) == 0 ? "LIMIT 0/60" : line) + "\n";
    write("1.txt", board);
    write("2.txt", board);
    const testsupport::GameRun run =
        testsupport::runGame("--autoplay --all --tune --games 2 --rounds 1 --jobs 2 --levels '" + dir.string() + "'");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(limitOf("1.txt"), "LIMIT 0/60");
    EXPECT_NE(limitOf("2.txt"), "LIMIT 0/60");
}

} // namespace
