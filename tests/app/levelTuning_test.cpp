// The figures the levels table is judged by, and what a regenerated table keeps of the old file.
#include "app/levelTuning.h"
#include "support/gameRun.h"

#include <gtest/gtest.h>

#include <cmath>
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

// A set that rises steadily, with breathers every fifth level, meets every claim; each fault
// breaks its own claim and names its level.
TEST(LevelTuning, TheClaimsNameTheLevelsThatBreakThem) {
    auto set = [] {
        std::vector<app::LevelTuning> levels(50);
        for (int i = 0; i < 50; ++i) {
            app::LevelTuning& t = levels[std::size_t(i)];
            t.level = i + 1;
            // Breathers a little easier than the line; level 10 beside level 9, which is never lost.
            const double easier = t.level % 5 == 0 ? 0.12 : 0.0;
            t.strongWinRate = t.level < 10 ? 1.0 : t.level == 10 ? 0.95 : 0.85 - 0.007 * t.level + easier;
            t.casualWinRate = t.level == 10 ? 0.99 : 0.9 - 0.012 * t.level + easier;
            t.strong.games = 40;
            t.strong.wins = int(std::lround(40 * t.strongWinRate));
        }
        return levels;
    };
    const app::DifficultyClaims good = app::judgeDifficulty(set());
    EXPECT_TRUE(good.met()) << app::claimsText(good);
    ASSERT_EQ(good.blocks.size(), 1u);
    EXPECT_GT(good.blocks[0].rho, 0.7);

    auto with = [&](int level, double strong, int wins, double casual = -1) {
        auto levels = set();
        app::LevelTuning& t = levels[std::size_t(level - 1)];
        t.strongWinRate = strong;
        t.strong.wins = wins;
        if (casual >= 0) t.casualWinRate = casual;
        return app::judgeDifficulty(levels);
    };
    EXPECT_EQ(with(6, 0.975, 39).lostEarly, std::vector<int>{6});
    EXPECT_EQ(with(12, 1.0, 40).neverLost, std::vector<int>{12});
    EXPECT_EQ(with(44, 0.25, 10).rarelyWon, std::vector<int>{44});
    // A breather as hard as its neighbours is no breather.
    EXPECT_EQ(with(30, 0.64, 26, 0.54).breathersNotEasier, std::vector<int>{30});
    EXPECT_FALSE(with(30, 0.64, 26, 0.54).met());
    // Levels in no order at all.
    auto shuffled = set();
    for (std::size_t i = 0; i < shuffled.size(); ++i)
        shuffled[i].casualWinRate = shuffled[i].strongWinRate = (i * 7 % 10) / 10.0;
    EXPECT_LT(app::judgeDifficulty(shuffled).blocks[0].rho, 0.7);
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
