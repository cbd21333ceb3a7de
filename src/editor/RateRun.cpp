/*
 * Rates a level by having a strong and a casual bot play it, then suggests moves and star scores
 * from the results. The constructor writes the level to a temporary folder and queues the games,
 * repeated polls collect those that end, and the report is computed afresh from whatever has been
 * collected. The suggestions rest on the strong player alone; the casual games only add a summary.
 * Once poll has counted the last game, the results are put in seed order.
 */
#include "editor/RateRun.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>

namespace editor {

namespace {

constexpr int kNotWon = std::numeric_limits<int>::max();
// The share of games the strong player should win with the suggested moves.
constexpr double kWantedWinRate = 0.8;
constexpr int kStarStep = 50;

// Takes a copy, so the caller's order survives the sort. The list must not be empty. With 11
// values and p = 0.8 it returns index 8, the ninth smallest.
int percentile(std::vector<int> v, double p) {
    std::sort(v.begin(), v.end());
    return v[std::size_t(std::lround(p * double(v.size() - 1)))];
}

// Nearest multiple of the step, but at least one step: 1234 by 50 gives 1250, and 10 gives 50.
int roundTo(int v, int step) { return std::max(step, (v + step / 2) / step * step); }

} // namespace

RateReport suggest(const std::vector<tools::GameResult>& strong, const std::vector<tools::GameResult>& casual, int moves) {
    RateReport report;
    report.strong = tools::summarise(strong);
    report.casual = tools::summarise(casual);
    report.suggestedMoves = moves;
    if (strong.empty()) return report;
    std::vector<int> needed, wonScores;
    for (const tools::GameResult& r : strong) {
        needed.push_back(r.won ? std::max(1, moves - int(r.movesLeft)) : kNotWon);
        if (r.won) wonScores.push_back(r.score);
    }
    std::sort(needed.begin(), needed.end());
    // Lost games sort to the end. With 10 games this is index 7: two losses still leave a real
    // move count there, three put kNotWon there.
    const std::size_t at = std::min(needed.size() - 1, std::size_t(std::ceil(kWantedWinRate * double(needed.size()))) - 1);
    // Too few wins to tell what the level needs: a sixth more to try with.
    report.suggestedMoves = needed[at] == kNotWon ? moves + std::max(2, moves / 6) : needed[at] + 1;
    if (!wonScores.empty()) {
        auto& s = report.suggestedStars;
        s[0] = roundTo(percentile(wonScores, 0.05) * 9 / 10, kStarStep);
        s[2] = roundTo(percentile(wonScores, 0.8), kStarStep);
        s[1] = roundTo((s[0] + s[2]) / 2, kStarStep);
        // Close scores can round to the same value, so the thresholds are pushed apart to stay
        // rising. A single win of 100 points gives 100, 100, 100, which becomes 100, 150, 200.
        if (s[1] <= s[0]) s[1] = s[0] + kStarStep;
        if (s[2] <= s[1]) s[2] = s[1] + kStarStep;
        report.starsSuggested = true;
    }
    return report;
}

RateRun::RateRun(const LevelDocument& doc, int level, int games, std::uint64_t seed, int jobs)
    : m_moves(doc.moves), m_total(2 * games) {
    char dir[] = "/tmp/bubbles-rate-XXXXXX";
    // Fills in the X's in place, hence the writable array. On failure the run counts as cancelled,
    // so done() is true at once and no pool exists.
    if (!::mkdtemp(dir)) {
        m_cancelled = true;
        return;
    }
    m_dir = dir;
    // The stream is a temporary, so the file is closed before the pool is made.
    std::ofstream(m_dir + "/" + std::to_string(level) + ".txt") << doc.text();
    platform::EngineConfig config;
    config.levelsDir = m_dir;
    m_pool = std::make_unique<tools::GamePool>(config, std::max(1, jobs));
    // The strong player's games first: they decide the moves and stars suggested.
    for (tools::PlayerKind player : {tools::PlayerKind::Strong, tools::PlayerKind::Casual}) {
        tools::BotOptions options;
        options.player = player;
        // Both players get the same seeds.
        for (int g = 0; g < games; ++g) m_pool->add({level, seed + std::uint64_t(g)}, options);
    }
}

RateRun::~RateRun() {
    // The pool goes first, because its games are set up to read their level from the folder
    // removed next.
    m_pool.reset();
    std::error_code error;
    if (!m_dir.empty()) std::filesystem::remove_all(m_dir, error);
}

void RateRun::poll() {
    if (m_cancelled || !m_pool) return;
    for (tools::GameResult& r : m_pool->takeEnded()) {
        (r.player == tools::PlayerKind::Casual ? m_casual : m_strong).push_back(std::move(r));
        ++m_finished;
    }
    if (m_finished == m_total) {
        // Games end in an order that depends on the threads; sorting by seed removes that from the
        // finished lists.
        auto bySeed = [](const tools::GameResult& a, const tools::GameResult& b) { return a.seed < b.seed; };
        std::sort(m_strong.begin(), m_strong.end(), bySeed);
        std::sort(m_casual.begin(), m_casual.end(), bySeed);
    }
}

void RateRun::cancel() {
    // A run that has finished stays finished and is not turned into a cancelled one.
    if (done()) return;
    m_cancelled = true;
    if (m_pool) m_pool->cancel();
}

} // namespace editor
