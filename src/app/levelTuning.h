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
std::string levelsMarkdown(const std::vector<LevelTuning>& levels, int games);

} // namespace app
