// The figures the levels table is judged by, and what a regenerated table keeps of the old file.
#include "app/levelTuning.h"
#include "support/gameRun.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

namespace {

// Checks the rank correlation between level number and the strong player's loss rate, first on
// bare series, then on level records and the Markdown built from them. A second test writes small
// files and checks which text under the table is read back.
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

    // Loss is one minus the win rate: 0, 0.1, 0.05, 0.5, ranked 1, 3, 2, 4 against levels 1 to 4.
    // The squared rank gaps sum to 2, and 1 - 6*2/(4*15) = 0.8.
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

// A set that rises steadily, with breathers every fifth level, meets every claim; each fault
// breaks its own claim and names its level.
TEST(LevelTuning, TheClaimsNameTheLevelsThatBreakThem) {
    auto set = [] {
        std::vector<app::LevelTuning> levels(50);
        for (int i = 0; i < 50; ++i) {
            app::LevelTuning& t = levels[std::size_t(i)];
            t.level = i + 1;
            // Breathers clearly easier than the line, levels 5 and 10 too: the effort of a level
            // never lost still shows how much of its moves it took.
            const double easier = t.level % 5 == 0 ? 0.15 : 0.0;
            t.strongWinRate = t.level < 10 ? 1.0 : 0.8 - 0.004 * t.level;
            t.strong.games = 40;
            t.strong.wins = int(std::lround(40 * t.strongWinRate));
            t.strong.effort = 0.5 + 0.012 * t.level - easier;
            t.strong.effortError = 0.02;
        }
        return levels;
    };
    const app::DifficultyClaims good = app::judgeDifficulty(set());
    EXPECT_TRUE(good.met()) << app::claimsText(good);
    ASSERT_EQ(good.blocks.size(), 1u);
    EXPECT_GT(good.blocks[0].rho, 0.7);

    auto with = [&](int level, double strong, int wins, double effort = -1, double error = 0.02) {
        auto levels = set();
        app::LevelTuning& t = levels[std::size_t(level - 1)];
        t.strongWinRate = strong;
        t.strong.wins = wins;
        if (effort >= 0) t.strong.effort = effort;
        t.strong.effortError = error;
        return app::judgeDifficulty(levels);
    };
    EXPECT_EQ(with(6, 0.975, 39).lostEarly, std::vector<int>{6});
    EXPECT_EQ(with(12, 1.0, 40).neverLost, std::vector<int>{12});
    EXPECT_EQ(with(44, 0.25, 10).rarelyWon, std::vector<int>{44});
    // A breather as hard as its neighbours is no breather, nor one whose gap its games' sampling
    // error could explain; level 5 is judged as well.
    EXPECT_EQ(with(30, 0.68, 27, 0.86).breathersNotEasier, std::vector<int>{30});
    EXPECT_FALSE(with(30, 0.68, 27, 0.86).met());
    EXPECT_EQ(with(30, 0.68, 27, 0.76, 0.06).breathersNotEasier, std::vector<int>{30});
    EXPECT_EQ(with(5, 1.0, 40, 0.56).breathersNotEasier, std::vector<int>{5});
    // Levels in no order at all; the share of games lost is judged beside the difficulty.
    auto shuffled = set();
    for (std::size_t i = 0; i < shuffled.size(); ++i) shuffled[i].strong.effort = (i * 7 % 10) / 10.0;
    const app::DifficultyClaims mixed = app::judgeDifficulty(shuffled);
    EXPECT_LT(mixed.blocks[0].rho, 0.7);
    EXPECT_GT(mixed.blocks[0].lossRho, 0.7);
    EXPECT_NE(app::claimsText(mixed).find("of the share of games lost: 1.00"), std::string::npos);
}

struct Notes : testsupport::TempFolder {};

TEST_F(Notes, ARegeneratedTableKeepsTheNotesUnderIt) {
    // Notes run from the blank line under the table to the end of the file, later headings
    // included. A table with nothing below it, or an absent file, gives an empty string.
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
