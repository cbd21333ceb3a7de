#pragma once
// The bot as the editor's play-tester: plays the edited level many times in the background, on
// worker threads of the game's own process (an engine each, as `--autoplay` plays them), so the
// numbers are the ones `--autoplay` gives for the same seeds, and the editor keeps drawing
// meanwhile. No process is started: a web page can rate too.
#include "editor/LevelDocument.h"
#include "tools/Autoplay.h"

#include <array>
#include <cstdint>
#include <memory>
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

class RateRun {
public:
    // Writes the level as level `level` of a folder of its own and plays `games` games with each
    // player, seeds seed, seed + 1, ..., at most `jobs` at once.
    RateRun(const LevelDocument& doc, int level, int games, std::uint64_t seed, int jobs);
    ~RateRun();
    RateRun(const RateRun&) = delete;
    RateRun& operator=(const RateRun&) = delete;

    // Collects the games that have ended and starts the next ones; never waits.
    void poll();
    // Stops every game still running: none is started, those under way stop at their next shot.
    void cancel();
    bool done() const { return m_finished == m_total || m_cancelled; }
    bool cancelled() const { return m_cancelled; }
    float progress() const { return m_total ? float(m_finished) / float(m_total) : 1.0f; }
    int gamesDone() const { return m_finished; }
    int gamesTotal() const { return m_total; }
    int moves() const { return m_moves; }
    RateReport report() const { return suggest(m_strong, m_casual, m_moves); }

private:
    std::string m_dir;
    int m_moves = 0;
    int m_finished = 0, m_total = 0;
    bool m_cancelled = false;
    std::unique_ptr<tools::GamePool> m_pool;
    std::vector<tools::GameResult> m_strong, m_casual;
};

} // namespace editor
