#pragma once
#include "platform/engine.h"
#include "tools/Autoplay.h"

#include <string>

namespace app {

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
// Between level number and the strong player's loss rate: how steadily the set grows harder.
double levelLossCorrelation(const std::vector<LevelTuning>& levels);
// What a levels table file holds from its first "## " heading on (with a blank line before it),
// or nothing: the notes a regenerated table keeps.
std::string handWrittenNotes(const std::string& path);
// The levels table, ending with that correlation.
std::string levelsMarkdown(const std::vector<LevelTuning>& levels, int games);

} // namespace app
