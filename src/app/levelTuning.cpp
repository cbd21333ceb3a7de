#include "app/levelTuning.h"

#include "level/LevelData.h"
#include "level/levelReader.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace app {

namespace {

constexpr int kMinMoves = 6, kMaxMoves = 80;

// How often the strong player should win a level: nearly always at first, then less and less
// along the set, whatever its length (never below a third), with an easier breather every fifth
// level. From level 10 on a breather is still lost now and then.
double targetWinRate(int level, int count) {
    if (level < 10) return 0.95;
    const double along = count > 10 ? double(level - 10) / double(count - 10) : 0.0;
    double w = 0.85 - 0.4 * along;
    if (level % 5 == 1) w += 0.15;
    return std::clamp(w, 0.35, 0.8);
}

const char* modeName(int m) {
    switch (m) {
    case 0: return "Vertical";
    case 1: return "Rounded";
    case 2: return "Animals";
    case 3: return "Key";
    }
    return "?";
}

struct LevelFile {
    std::string path;
    std::vector<std::string> lines;
    int mode = 0, moves = 0, stars[3] = {};
};

LevelFile readFile(const std::string& path) {
    LevelFile f;
    f.path = path;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.rfind("MODE ", 0) == 0) f.mode = std::atoi(line.c_str() + 5);
        if (line.rfind("LIMIT ", 0) == 0) std::sscanf(line.c_str(), "LIMIT %*d/%d", &f.moves);
        if (line.rfind("STARS ", 0) == 0) std::sscanf(line.c_str(), "STARS %d/%d/%d", &f.stars[0], &f.stars[1], &f.stars[2]);
        f.lines.push_back(line);
    }
    return f;
}

void writeFile(LevelFile& f) {
    std::ofstream out(f.path);
    for (std::string& line : f.lines) {
        if (line.rfind("LIMIT ", 0) == 0) line = "LIMIT 0/" + std::to_string(f.moves);
        if (line.rfind("STARS ", 0) == 0)
            line = "STARS " + std::to_string(f.stars[0]) + "/" + std::to_string(f.stars[1]) + "/" + std::to_string(f.stars[2]);
        out << line << "\n";
    }
}

int percentile(std::vector<int> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::size_t(std::lround(p * double(v.size() - 1)))];
}

int roundTo(int v, int step) { return std::max(step, (v + step / 2) / step * step); }

} // namespace

std::vector<LevelTuning> measureLevels(const platform::EngineConfig& config, int games, std::uint64_t seed, int jobs,
                                       bool tune, int rounds) {
    platform::Engine probe(config);
    const std::string dir = probe.resources().levelsDir();
    int count = 0;
    while (probe.resources().loadText("Levels/" + std::to_string(count + 1))) ++count;
    std::vector<LevelTuning> out;
    tools::BotOptions strong, casual;
    casual.player = tools::PlayerKind::Casual;
    for (int level = 1; level <= count; ++level) {
        const std::string path = dir + "/" + std::to_string(level) + ".txt";
        LevelFile file = readFile(path);
        // Level 1 keeps its beginner's allowance: it is where a player learns to aim, and the bot's
        // shots there say nothing about how many moves a newcomer needs.
        const bool keepMoves = level == 1;
        for (int round = 0; tune && !keepMoves && round < rounds; ++round) {
            const auto results = tools::playGames(level, games, seed, strong, config, jobs);
            const tools::Summary s = tools::summarise(results);
            const double want = targetWinRate(level, count);
            // The shots each game needed: a lost game needed more than it had.
            std::vector<int> needed;
            for (const auto& r : results) needed.push_back(r.won ? std::max(1, file.moves - int(r.movesLeft)) : 1 << 20);
            std::sort(needed.begin(), needed.end());
            int moves = file.moves;
            const std::size_t at = std::min(needed.size() - 1, std::size_t(std::ceil(want * double(needed.size()))) - 1);
            if (round == 0 && needed[at] < (1 << 20)) {
                // As many moves as the games that should be won needed, and a little to spare.
                moves = needed[at] + 1;
            } else if (s.winRate < want - 0.15) {
                moves += std::max(2, moves / 6);
            } else if (s.winRate > want + 0.15) {
                moves -= std::max(1, moves / 10);
            }
            moves = std::clamp(moves, kMinMoves, kMaxMoves);
            if (moves == file.moves) break;
            file.moves = moves;
            writeFile(file);
        }
        const auto strongGames = tools::playGames(level, games, seed, strong, config, jobs);
        if (tune) {
            // Stars from the scores at the moves the level now has: one star on almost every win,
            // three on about the best fifth.
            std::vector<int> wins;
            for (const auto& r : strongGames)
                if (r.won) wins.push_back(r.score);
            if (!wins.empty()) {
                file.stars[0] = roundTo(percentile(wins, 0.05) * 9 / 10, 50);
                file.stars[2] = roundTo(percentile(wins, 0.8), 50);
                file.stars[1] = roundTo((file.stars[0] + file.stars[2]) / 2, 50);
                if (file.stars[1] <= file.stars[0]) file.stars[1] = file.stars[0] + 50;
                if (file.stars[2] <= file.stars[1]) file.stars[2] = file.stars[1] + 50;
                writeFile(file);
            }
        }
        LevelTuning t;
        t.level = level;
        t.mode = modeName(file.mode);
        t.moves = file.moves;
        std::copy(std::begin(file.stars), std::end(file.stars), t.stars);
        t.strong = tools::summarise(strongGames);
        t.casual = tools::summarise(tools::playGames(level, games, seed, casual, config, jobs));
        t.strongWinRate = t.strong.winRate;
        t.casualWinRate = t.casual.winRate;
        std::fprintf(stderr, "level %d: %s, %d moves, strong %.0f%%, casual %.0f%%\n", level, t.mode.c_str(), t.moves,
                     100 * t.strongWinRate, 100 * t.casualWinRate);
        out.push_back(t);
    }
    return out;
}

namespace {

// Ranks from 1, ties sharing their mean rank.
std::vector<double> ranks(const std::vector<double>& v) {
    std::vector<std::size_t> order(v.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return v[a] < v[b]; });
    std::vector<double> r(v.size());
    for (std::size_t i = 0; i < order.size();) {
        std::size_t j = i;
        while (j + 1 < order.size() && v[order[j + 1]] == v[order[i]]) ++j;
        for (std::size_t k = i; k <= j; ++k) r[order[k]] = double(i + j) / 2.0 + 1.0;
        i = j + 1;
    }
    return r;
}

} // namespace

double spearman(const std::vector<double>& x, const std::vector<double>& y) {
    if (x.size() != y.size() || x.size() < 2) return 0;
    const std::vector<double> rx = ranks(x), ry = ranks(y);
    const double n = double(x.size()), mean = (n + 1) / 2;
    double sxy = 0, sxx = 0, syy = 0;
    for (std::size_t i = 0; i < rx.size(); ++i) {
        sxy += (rx[i] - mean) * (ry[i] - mean);
        sxx += (rx[i] - mean) * (rx[i] - mean);
        syy += (ry[i] - mean) * (ry[i] - mean);
    }
    return sxx > 0 && syy > 0 ? sxy / std::sqrt(sxx * syy) : 0;
}

double levelLossCorrelation(const std::vector<LevelTuning>& levels) {
    std::vector<double> number, loss;
    for (const LevelTuning& t : levels) {
        number.push_back(t.level);
        loss.push_back(1 - t.strongWinRate);
    }
    return spearman(number, loss);
}

std::string handWrittenNotes(const std::string& path) {
    std::ifstream in(path);
    std::string notes;
    bool keeping = false;
    for (std::string line; std::getline(in, line);) {
        keeping = keeping || line.rfind("## ", 0) == 0;
        if (keeping) notes += line + "\n";
    }
    return notes.empty() ? notes : "\n" + notes;
}

std::string levelsMarkdown(const std::vector<LevelTuning>& levels, int games) {
    std::ostringstream o;
    o << "# Levels\n\nMeasured by the autoplay bot, " << games
      << " games per level and player (seeds 1 and up). Regenerate with\n`./build/src/bubbles --autoplay --all --games "
      << games << " --markdown docs/levels.md` (add `--tune` to retune moves and star\nthresholds first).\n\n";
    o << "| level | mode | moves | stars (1/2/3) | strong wins | casual wins | strong score p50 | strong shots |\n";
    o << "|---:|---|---:|---|---:|---:|---:|---:|\n";
    for (const LevelTuning& t : levels) {
        char line[256];
        std::snprintf(line, sizeof line, "| %d | %s | %d | %d / %d / %d | %.0f%% | %.0f%% | %d | %.1f |\n", t.level,
                      t.mode.c_str(), t.moves, t.stars[0], t.stars[1], t.stars[2], 100 * t.strongWinRate,
                      100 * t.casualWinRate, t.strong.scoreP50, t.strong.meanShots);
        o << line;
    }
    char rho[160];
    std::snprintf(rho, sizeof rho,
                  "\nSpearman correlation between level number and the strong player's loss rate: %.2f\n",
                  levelLossCorrelation(levels));
    o << rho;
    return o.str();
}

} // namespace app
