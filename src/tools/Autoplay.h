#pragma once
// The autoplay bot: plays levels headless through the pointer, with the game's own rules and random
// generator, to test every level and measure how hard it is.
#include "platform/engine.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace tools {

enum class PlayerKind : int { Strong = 0, Casual = 1 };

struct BotOptions {
    PlayerKind player = PlayerKind::Strong;
    bool boosts = false;   // may load boosts from the launcher (only when told to)
    int maxShots = 200;    // a game longer than this is a hang
    // Set by another thread: the game stops at its next shot (a cancelled rating).
    const std::atomic<bool>* stop = nullptr;
};

struct GameResult {
    int level = 0;
    std::uint64_t seed = 0;
    PlayerKind player = PlayerKind::Strong;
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
    int movesGiven = 0;        // the level's moves at its opening
    // The goal's items and how many were reached (at the end); on a Rounded board the bubbles
    // around the creature at the opening and how many of them are gone.
    int goalTotal = 0, goalDone = 0;
    // Goal items reached after 0, 1, 2... shots, as the board stood before the next one and at the end.
    std::vector<int> goalAfterShots;
    // The moves shown before each shot: with the moves given they tell the moves won back (+3
    // bubbles), so how many moves the game needed.
    std::vector<int> movesBeforeShots;
    double wallSeconds = 0;
    double simulatedSeconds = 0;  // game time the game took
    // CPU seconds of the thread that played, from the level's opening to its end: the engine's
    // start left out, and no other work on the machine counted in.
    double playSeconds = 0;
    std::string script;  // the game as a play script (when recorded)
};

// Plays one game of a level on a fresh headless engine built from `config` (its seed is `seed`),
// with the store `config` names (":memory:" unless set).
GameResult playGame(int level, std::uint64_t seed, const BotOptions& options, platform::EngineConfig config,
                     bool record);

// Plays `games` games, seeds seed, seed + 1, ..., on `jobs` threads at once.
std::vector<GameResult> playGames(int level, int games, std::uint64_t seed, const BotOptions& options,
                                  const platform::EngineConfig& config, int jobs);

struct GameKey {
    int level = 0;
    std::uint64_t seed = 0;
};
// Plays a list of games on `jobs` threads at once; results sorted by level, then seed.
std::vector<GameResult> playMany(const std::vector<GameKey>& work, const BotOptions& options,
                                 const platform::EngineConfig& config, int jobs);

// Games played by long-lived worker threads of this process, each game on a new engine of its
// worker's thread (one engine is one run, and a thread's run values are its own), so the same
// seeds give the same games as one after the other. Workers take the games in the order they were
// added, as they come free: a long game holds up no other. A game that crashes takes the process
// with it; a game that never ends is cut at BotOptions::maxShots. Where no thread can be started
// (a web page built without threads) the pool has no workers and plays nothing.
class GamePool {
public:
    GamePool(platform::EngineConfig config, int workers);
    // Games not started are dropped; the games under way stop at their next shot.
    ~GamePool();
    GamePool(const GamePool&) = delete;
    GamePool& operator=(const GamePool&) = delete;

    void add(GameKey game, const BotOptions& options);
    // The games that ended since the last call, in the order they ended; never waits.
    std::vector<GameResult> takeEnded();
    // Until every game added has ended.
    void waitAll();
    // Drops the games not started and stops those under way at their next shot.
    void cancel();
    // The worker threads that could be started.
    int workers() const { return int(m_workers.size()); }

private:
    struct Job {
        GameKey game;
        BotOptions options;
    };
    void work();

    platform::EngineConfig m_config;
    std::mutex m_mutex;
    std::condition_variable m_wake, m_ended;
    std::deque<Job> m_queue;
    std::vector<GameResult> m_done;
    int m_running = 0;
    bool m_closing = false;
    std::atomic<bool> m_stop{false};
    std::vector<std::thread> m_workers;
};

// How much of the level one game took: on a win the share of the level's moves it fired (at most
// 1), on a loss more than all of them, 1 + the share of the goal left (2 when nothing was reached;
// on a Rounded board the share of its bubbles left).
// Averaged over games it orders levels by how hard they are for one player, with a far smaller
// sampling error than the share of games lost.
double effort(const GameResult& r);

struct Summary {
    int games = 0, wins = 0;
    double winRate = 0;
    double effort = 0, effortError = 0;  // the mean effort and its standard error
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
