#pragma once
// The bot as the editor's play-tester: plays the edited level many times in the background, each
// game in a process of its own (the game's own `--autoplay`, one game at a time), so the numbers
// are the ones `--autoplay` gives for the same seeds, and the editor keeps drawing meanwhile.
#include "editor/LevelDocument.h"
#include "tools/Autoplay.h"

#include <sys/types.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace editor {

struct RateReport {
    tools::Summary strong, casual;
    int suggestedMoves = 0;
    std::array<int, 3> suggestedStars{};
    bool starsSuggested = false;  // only when the strong player won
};

// What a level with `moves` moves should get, from the strong player's games: as many moves as
// the games a player should win needed (and one to spare), and stars so that nearly every win
// earns one and about the best fifth three.
RateReport suggest(const std::vector<tools::GameResult>& strong, const std::vector<tools::GameResult>& casual, int moves);

// One game's result from the summary `--autoplay --games 1` prints.
bool parseOneGame(const std::string& json, tools::GameResult& out);

class RateRun {
public:
    // Writes the level as level `level` of a folder of its own and plays `games` games with each
    // player, seeds seed, seed + 1, ..., at most `jobs` at once, with `binary` (the game itself).
    RateRun(const LevelDocument& doc, int level, int games, std::uint64_t seed, int jobs, std::string binary);
    ~RateRun();
    RateRun(const RateRun&) = delete;
    RateRun& operator=(const RateRun&) = delete;

    // Collects the games that have ended and starts the next ones; never waits.
    void poll();
    // Stops every game still running (their processes are ended and reaped).
    void cancel();
    bool done() const { return m_finished == m_total || m_cancelled; }
    bool cancelled() const { return m_cancelled; }
    float progress() const { return m_total ? float(m_finished) / float(m_total) : 1.0f; }
    int gamesDone() const { return m_finished; }
    int gamesTotal() const { return m_total; }
    int moves() const { return m_moves; }
    RateReport report() const { return suggest(m_strong, m_casual, m_moves); }

    // The game's own executable, for a window or a tool that rates.
    static std::string ownBinary();

private:
    struct Child {
        pid_t pid;
        int fd;
        std::string output;
        bool casual;
        std::uint64_t seed;
    };
    void startNext();
    void finish(Child& child);

    std::string m_binary, m_dir;
    int m_level = 0, m_games = 0, m_jobs = 1, m_moves = 0;
    std::uint64_t m_seed = 1;
    int m_next = 0, m_finished = 0, m_total = 0;
    bool m_cancelled = false;
    std::vector<Child> m_running;
    std::vector<tools::GameResult> m_strong, m_casual;
};

} // namespace editor
