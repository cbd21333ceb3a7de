#pragma once
// The autoplay bot: plays levels headless through the pointer, with the game's own rules and random
// generator, to test every level and measure how hard it is.
#include "platform/engine.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tools {

enum class PlayerKind : int { Strong = 0, Casual = 1 };

struct BotOptions {
    PlayerKind player = PlayerKind::Strong;
    bool boosts = false;   // may load boosts from the launcher (only when told to)
    int maxShots = 200;    // a game longer than this is a hang
};

struct GameResult {
    int level = 0;
    std::uint64_t seed = 0;
    bool won = false;
    bool crashed = false;  // the level could not be played
    std::string status;
    int stars = 0;
    int score = 0;
    float movesLeft = 0;
    int shots = 0;
    int shotsWithoutRest = 0;  // fired at a landing the aim line showed (or not given back) and never met the board
    int movesLost = 0;         // moves taken that put no bubble on the board (see ShotRecord)
    int misjudged = 0;         // strong shots whose aim line at the release showed another landing than the one judged
    double wallSeconds = 0;
    double simulatedSeconds = 0;  // game time the game took
    double playSeconds = 0;       // the wall-clock part of it spent playing: the engine's start left out
    std::string script;  // the game as a play script (when recorded)
};

// Plays one game of a level on a fresh headless engine built from `config` (its seed is `seed`),
// with the store `config` names (":memory:" unless set).
GameResult playGame(int level, std::uint64_t seed, const BotOptions& options, platform::EngineConfig config,
                     bool record);

// Plays `games` games, seeds seed, seed + 1, ..., on `jobs` processes at once.
std::vector<GameResult> playGames(int level, int games, std::uint64_t seed, const BotOptions& options,
                                  const platform::EngineConfig& config, int jobs);

struct GameKey {
    int level = 0;
    std::uint64_t seed = 0;
};
// Plays a list of games on `jobs` processes at once; results sorted by level, then seed.
std::vector<GameResult> playMany(const std::vector<GameKey>& work, const BotOptions& options,
                                 const platform::EngineConfig& config, int jobs);

struct Summary {
    int games = 0, wins = 0;
    double winRate = 0;
    int stars[4] = {};
    int scoreP10 = 0, scoreP50 = 0, scoreP90 = 0;
    double movesLeftOnWins = 0;
    double meanShots = 0;
    double meanWallSeconds = 0;
    int crashes = 0, hangs = 0;
    // Over all games: both are faults of the game, never of the player.
    int shotsWithoutRest = 0, movesLost = 0;
    int misjudged = 0;
};
Summary summarise(const std::vector<GameResult>& results);
std::string summaryJson(int level, const Summary& s, const std::vector<GameResult>& results);

} // namespace tools
