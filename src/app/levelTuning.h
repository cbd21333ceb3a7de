#pragma once
#include "platform/engine.h"
#include "tools/Autoplay.h"

#include <string>

namespace app {

// The set is judged in blocks of this many levels: each must grow harder along its length.
inline constexpr int kDifficultyBlock = 50;

struct LevelTuning {
    int level = 0;
    std::string mode;
    int moves = 0;
    int stars[3] = {};
    double strongWinRate = 0, casualWinRate = 0;
    tools::Summary strong, casual;
};

// Plays every level with both players. With `tune` it first rewrites each level file's LIMIT and
// STARS lines from the strong player's games (see levelTuning.cpp for the rules), round after
// round, then measures again.
std::vector<LevelTuning> measureLevels(const platform::EngineConfig& config, int games, std::uint64_t seed, int jobs,
                                       bool tune, int rounds);
// Spearman's rank correlation of two equally long series (ties share their mean rank); 0 when
// either is constant.
double spearman(const std::vector<double>& x, const std::vector<double>& y);
// Between level number and the strong player's loss rate.
double levelLossCorrelation(const std::vector<LevelTuning>& levels);
// How hard a level is: the strong player's mean effort (tools::effort), from about 0.3 (a level
// won with most of its moves to spare) through 1 (won with the last move) to 2 (never won and no
// goal item reached). Unlike the share of games lost it still tells apart levels that are never
// or always lost, and its sampling error over 40 games is a few hundredths.
double difficulty(const LevelTuning& t);
double difficultyError(const LevelTuning& t);

// What the set promises a player, judged on measured levels.
struct DifficultyClaims {
    std::vector<int> lostEarly;          // before level 10, lost by the strong player
    std::vector<int> neverLost;          // from level 10 on, never lost by the strong player
    std::vector<int> rarelyWon;          // won by the strong player in under 30% of games
    std::vector<int> breathersNotEasier; // every fifth level, not measurably easier than each neighbour
    struct Block {
        int first = 0, last = 0;
        double rho = 0;      // Spearman of difficulty against level number
        double lossRho = 0;  // the same of the share of games lost, shown beside it
    };
    std::vector<Block> blocks;
    bool met() const;
};
DifficultyClaims judgeDifficulty(const std::vector<LevelTuning>& levels);
// The claims one a line, each with the levels that break it.
std::string claimsText(const DifficultyClaims& claims);

// What a levels table file holds from its first "## " heading on (with a blank line before it),
// or nothing: the notes a regenerated table keeps.
std::string handWrittenNotes(const std::string& path);
// The levels table, ending with that correlation.
std::string levelsMarkdown(const std::vector<LevelTuning>& levels, int games);
// The table of a tuning beside the same levels on games the tuner never saw (seeds from
// `heldOutSeed`), with the claims judged on both.
std::string levelsMarkdown(const std::vector<LevelTuning>& tuned, std::uint64_t tunedSeed,
                           const std::vector<LevelTuning>& heldOut, std::uint64_t heldOutSeed, int games);

} // namespace app
