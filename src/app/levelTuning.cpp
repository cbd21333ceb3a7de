#include "app/levelTuning.h"

#include "level/LevelData.h"
#include "level/levelReader.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

namespace app {

namespace {

constexpr int kBlock = kDifficultyBlock;
// From level 10 on, the most a limit may let the strong player win on the tuning games: a level
// won more often goes unlost on 40 games never seen too often (0.88^40 is 0.6%).
constexpr double kMostWins = 0.88;
constexpr int kMinMoves = 4, kMaxMoves = 80;
// The tuner first plays every game with this many moves, to learn how many each game needed.
constexpr int kProbeMoves = 150;
// A breather is this much easier than its neighbours on the games it was tuned on, so it still
// is on games it never saw.
constexpr double kBreatherGap = 0.15;


// How often the strong player should win a level. Each block of 50 levels rises from easy to hard
// (winning 80% of games down to 52%), so every stretch of the map grows harder; every fifth level
// is a breather won 15 points more often than the line (at most 88%: still lost now and then).
// The window keeps the claims on games never seen: a level won 80% of the time goes unlost on 40
// of them once in 7,500, one won 52% is won under 30% of them once in 700. The first levels
// (before 10) are never lost: see tunedMoves. scripts/tune.py tunes the shipped set by effort
// inside the same window.
double targetWinRate(int level) {
    if (level < 10) return 1.0;
    const int block = (level - 1) / kBlock;
    const int first = std::max(block * kBlock + 1, 10), last = block * kBlock + kBlock;
    const double along = double(level - first) / double(last - first);
    const double line = 0.80 - 0.28 * along;
    return level % 5 == 0 ? std::min(kMostWins, line + 0.15) : line;
}

// The share of games won within `moves` moves, from the moves each game needed (lost ones need
// more than any limit).
double winRateWithin(const std::vector<int>& needed, int moves) {
    if (needed.empty()) return 0;
    return double(std::count_if(needed.begin(), needed.end(), [moves](int n) { return n <= moves; })) /
           double(needed.size());
}

constexpr int kNever = 1 << 20;

// The moves each game of a probe needed: a game is decided only by the moves it ran out of, so
// a game won with m moves left from P needed P - m, and is won with any limit from there on.
std::vector<int> neededMoves(const std::vector<tools::GameResult>& games, int probe) {
    std::vector<int> needed;
    // The moves shown when a win is decided may already have lost a few to the end-of-level
    // sweep, and a last shot whose goal items are still flying when the moves run out loses: a
    // game needed its shots and one more at most (fewer, when a +3 bubble gave moves back).
    for (const tools::GameResult& r : games)
        needed.push_back(r.won ? std::max(1, std::min(r.shots + 1, probe - int(r.movesLeft))) : kNever);
    return needed;
}

// The moves that give a level its target: the fewest the target share of games needed. Before
// level 10 every game must be won, with a margin for games never seen (a breather's is wider).
int tunedMoves(int level, const std::vector<int>& strong) {
    if (level < 10) {
        int most = 0;
        for (int n : strong) most = std::max(most, n == kNever ? kProbeMoves : n);
        const double margin = level % 5 == 0 ? 0.6 : 0.3;
        return std::clamp(most + std::max(3, int(std::ceil(margin * most))), kMinMoves, kMaxMoves);
    }
    const double want = targetWinRate(level);
    int moves = kMaxMoves;
    for (int m = kMinMoves; m <= kMaxMoves; ++m)
        if (winRateWithin(strong, m) >= want - 1e-9) {
            moves = m;
            break;
        }
    // One move can be worth many games: a limit nearly every game wins leaves the level unlost on
    // games never seen, so it gives up that move while half the games are still won.
    if (winRateWithin(strong, moves) > kMostWins && moves > kMinMoves && winRateWithin(strong, moves - 1) >= 0.5) --moves;
    return moves;
}

struct Probe {
    std::vector<int> strong, casual;  // moves needed, game by game
    double difficulty(int moves) const { return 1 - winRateWithin(strong, moves); }
};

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
    // The whole file in order, so that writeFile can put back the lines it does not understand.
    std::vector<std::string> lines;
    int mode = 0, moves = 0, stars[3] = {};
};

// A file that cannot be opened gives no lines and zeros for the numbers, without an error.
LevelFile readFile(const std::string& path) {
    LevelFile f;
    f.path = path;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        // Drops the carriage return of a CRLF file; writeFile then ends its lines with a bare
        // newline.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.rfind("MODE ", 0) == 0) f.mode = std::atoi(line.c_str() + 5);
        // The number before the slash is skipped, so "LIMIT 0/35" gives 35 moves. A line that does
        // not match leaves the value as it was.
        if (line.rfind("LIMIT ", 0) == 0) std::sscanf(line.c_str(), "LIMIT %*d/%d", &f.moves);
        if (line.rfind("STARS ", 0) == 0) std::sscanf(line.c_str(), "STARS %d/%d/%d", &f.stars[0], &f.stars[1], &f.stars[2]);
        f.lines.push_back(line);
    }
    return f;
}

// Replaces LIMIT and STARS lines where they already stand and copies the rest. A file without such
// a line does not gain one, and the number before the slash in LIMIT becomes 0.
void writeFile(LevelFile& f) {
    std::ofstream out(f.path);
    for (std::string& line : f.lines) {
        if (line.rfind("LIMIT ", 0) == 0) line = "LIMIT 0/" + std::to_string(f.moves);
        if (line.rfind("STARS ", 0) == 0)
            line = "STARS " + std::to_string(f.stars[0]) + "/" + std::to_string(f.stars[1]) + "/" + std::to_string(f.stars[2]);
        out << line << "\n";
    }
}

// The value at the nearest rank, with p from 0 to 1. Of five values, p = 0.8 gives index
// lround(3.2) = 3, the fourth smallest. The vector is taken by value because it is sorted here.
int percentile(std::vector<int> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::size_t(std::lround(p * double(v.size() - 1)))];
}

// The nearest multiple of step, but at least one step: with step 50, 1234 becomes 1250 and 10
// becomes 50 rather than 0.
int roundTo(int v, int step) { return std::max(step, (v + step / 2) / step * step); }

} // namespace

std::vector<LevelTuning> measureLevels(const platform::EngineConfig& config, int games, std::uint64_t seed, int jobs,
                                       bool tune, int rounds) {
    platform::Engine probe(config);
    const std::string dir = probe.resources().levelsDir();
    int count = 0;
    while (probe.resources().loadText("Levels/" + std::to_string(count + 1))) ++count;
    std::vector<LevelFile> files(std::size_t(count) + 1);
    for (int level = 1; level <= count; ++level) files[std::size_t(level)] = readFile(dir + "/" + std::to_string(level) + ".txt");
    tools::BotOptions strong, casual;
    casual.player = tools::PlayerKind::Casual;
    if (tune) {
        // Every game is first played with moves to spare: how many it needed tells the win rate at
        // any limit, for both players, without playing again.
        std::vector<Probe> probes(files.size());
        std::vector<int> moves(files.size());
        for (int level = 1; level <= count; ++level) {
            LevelFile file = files[std::size_t(level)];
            file.moves = kProbeMoves;
            writeFile(file);
            Probe& p = probes[std::size_t(level)];
            p.strong = neededMoves(tools::playGames(level, games, seed, strong, config, jobs), kProbeMoves);
            p.casual = neededMoves(tools::playGames(level, games, seed, casual, config, jobs), kProbeMoves);
            // Level 1 keeps its beginner's allowance: it is where a player learns to aim, and the
            // bot's shots there say nothing about how many moves a newcomer needs.
            moves[std::size_t(level)] = level == 1 ? files[1].moves : tunedMoves(level, p.strong);
            writeFile(files[std::size_t(level)]);
            std::fprintf(stderr, "probed level %d: %d moves for a strong win rate of %.0f%%\n", level,
                         moves[std::size_t(level)], 100 * winRateWithin(p.strong, moves[std::size_t(level)]));
        }
        // A breather stands out from both neighbours: it gets moves (while the strong player still
        // loses it now and then), and a neighbour from level 10 on gives some up (down to an even chance).
        for (int b = 5; b <= count; b += 5) {
            auto d = [&](int level) { return probes[std::size_t(level)].difficulty(moves[std::size_t(level)]); };
            auto clear = [&] {
                for (int n : {b - 1, b + 1})
                    if (n >= 1 && n <= count && d(b) > d(n) - kBreatherGap) return false;
                return true;
            };
            auto winsWith = [&](int level, int m) { return winRateWithin(probes[std::size_t(level)].strong, m); };
            while (!clear() && moves[std::size_t(b)] < kMaxMoves && (b < 10 || winsWith(b, moves[std::size_t(b)] + 1) <= kMostWins))
                ++moves[std::size_t(b)];
            for (int n : {b - 1, b + 1})
                while (!clear() && n >= 10 && n <= count && n % 5 != 0 && moves[std::size_t(n)] > kMinMoves &&
                       winsWith(n, moves[std::size_t(n)] - 1) >= 0.5)
                    --moves[std::size_t(n)];
        }
        for (int level = 1; level <= count; ++level) {
            files[std::size_t(level)].moves = moves[std::size_t(level)];
            writeFile(files[std::size_t(level)]);
        }
    }
    std::vector<LevelTuning> out;
    for (int level = 1; level <= count; ++level) {
        LevelFile& file = files[std::size_t(level)];
        auto strongGames = tools::playGames(level, games, seed, strong, config, jobs);
        // The probe's reading is a move or so off on some levels: the limit is then moved a move
        // at a time on the games themselves, for at most `rounds` rounds, and the limit measured
        // nearest the target is kept (before level 10, the fewest moves that won every game).
        if (tune && level > 1) {
            const double want = level < 10 ? 1.0 : targetWinRate(level);
            std::map<int, std::vector<tools::GameResult>> tried;
            auto rate = [&](int m) { return tools::summarise(tried[m]).winRate; };
            int moves = file.moves;
            for (int round = 0; round < rounds; ++round) {
                tried[moves] = round == 0 ? strongGames : tools::playGames(level, games, seed, strong, config, jobs);
                const double got = rate(moves);
                int next = moves;
                if (level < 10) next = got < 1 ? moves + std::max(1, moves / 10) : moves;
                else if (got < want - 0.05) next = moves + (got < want - 0.25 ? 2 : 1);
                else if (got > want + 0.05 || got > kMostWins) next = moves - 1;
                next = std::clamp(next, kMinMoves, kMaxMoves);
                if (next == moves || tried.count(next)) break;
                moves = next;
                file.moves = moves;
                writeFile(file);
            }
            int best = tried.begin()->first;
            auto score = [&](int m) {
                const double got = rate(m);
                if (level < 10) return got < 1 ? 10.0 + (kMaxMoves - m) : double(m) / kMaxMoves;
                return std::abs(got - want) + (got > kMostWins ? 1.0 : 0.0) + (got < 0.5 ? 1.0 : 0.0);
            };
            for (const auto& [m, played] : tried)
                if (score(m) < score(best)) best = m;
            file.moves = best;
            writeFile(file);
            strongGames = tried[best];
        }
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
    // Sorts indices rather than values, so each rank can be stored at its value's original place.
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return v[a] < v[b]; });
    std::vector<double> r(v.size());
    for (std::size_t i = 0; i < order.size();) {
        std::size_t j = i;
        while (j + 1 < order.size() && v[order[j + 1]] == v[order[i]]) ++j;
        // Positions i to j hold equal values with ranks i + 1 to j + 1, whose mean is (i + j) / 2
        // + 1. The values 10, 20, 20, 30 get ranks 1, 2.5, 2.5, 4.
        for (std::size_t k = i; k <= j; ++k) r[order[k]] = double(i + j) / 2.0 + 1.0;
        i = j + 1;
    }
    return r;
}

} // namespace

double spearman(const std::vector<double>& x, const std::vector<double>& y) {
    if (x.size() != y.size() || x.size() < 2) return 0;
    const std::vector<double> rx = ranks(x), ry = ranks(y);
    // Sharing ranks among ties keeps their sum, so the mean is (n + 1) / 2 with or without ties.
    const double n = double(x.size()), mean = (n + 1) / 2;
    double sxy = 0, sxx = 0, syy = 0;
    for (std::size_t i = 0; i < rx.size(); ++i) {
        sxy += (rx[i] - mean) * (ry[i] - mean);
        sxx += (rx[i] - mean) * (rx[i] - mean);
        syy += (ry[i] - mean) * (ry[i] - mean);
    }
    // A constant series has no spread, and dividing by it would give NaN.
    return sxx > 0 && syy > 0 ? sxy / std::sqrt(sxx * syy) : 0;
}

// Near 1 when losses rise steadily with the level number, near -1 when they fall.
double levelLossCorrelation(const std::vector<LevelTuning>& levels) {
    std::vector<double> number, loss;
    for (const LevelTuning& t : levels) {
        number.push_back(t.level);
        loss.push_back(1 - t.strongWinRate);
    }
    return spearman(number, loss);
}

double difficulty(const LevelTuning& t) { return t.strong.effort; }
double difficultyError(const LevelTuning& t) { return t.strong.effortError; }

namespace {
// A breather is measurably easier than a neighbour when its difficulty is lower by at least this
// and by at least twice the standard error of the difference: a gap the games could not have
// shown by chance.
constexpr double kMeasurablyEasier = 0.05;
constexpr double kLeastWinRate = 0.3;
constexpr int kFirstLosable = 10;

std::string levelList(const std::vector<int>& levels) {
    std::string s;
    for (int l : levels) s += (s.empty() ? "" : ", ") + std::to_string(l);
    return s;
}
} // namespace

bool DifficultyClaims::met() const {
    return lostEarly.empty() && neverLost.empty() && rarelyWon.empty() && breathersNotEasier.empty() &&
           std::all_of(blocks.begin(), blocks.end(), [](const Block& b) { return b.rho >= 0.7; });
}

DifficultyClaims judgeDifficulty(const std::vector<LevelTuning>& levels) {
    DifficultyClaims c;
    auto at = [&](int level) -> const LevelTuning* {
        for (const LevelTuning& t : levels)
            if (t.level == level) return &t;
        return nullptr;
    };
    for (const LevelTuning& t : levels) {
        if (t.level < kFirstLosable && t.strong.wins < t.strong.games) c.lostEarly.push_back(t.level);
        if (t.level >= kFirstLosable && t.strong.wins == t.strong.games) c.neverLost.push_back(t.level);
        if (t.strongWinRate < kLeastWinRate) c.rarelyWon.push_back(t.level);
        if (t.level % 5 == 0) {
            bool easier = true;
            for (const LevelTuning* n : {at(t.level - 1), at(t.level + 1)}) {
                if (!n) continue;
                const double gap = difficulty(*n) - difficulty(t);
                const double error = std::hypot(difficultyError(*n), difficultyError(t));
                if (gap < kMeasurablyEasier || gap < 2 * error) easier = false;
            }
            if (!easier) c.breathersNotEasier.push_back(t.level);
        }
    }
    // A short last block (under ten levels) says nothing by itself.
    const int last = levels.empty() ? 0 : levels.back().level;
    for (int first = 1; first <= last; first += kDifficultyBlock) {
        std::vector<double> number, hard, lost;
        for (const LevelTuning& t : levels)
            if (t.level >= first && t.level < first + kDifficultyBlock) {
                number.push_back(t.level);
                hard.push_back(difficulty(t));
                lost.push_back(1 - t.strongWinRate);
            }
        if (number.size() >= 10)
            c.blocks.push_back({first, int(number.back()), spearman(number, hard), spearman(number, lost)});
    }
    return c;
}

std::string claimsText(const DifficultyClaims& c) {
    std::ostringstream o;
    auto line = [&](const char* claim, const std::vector<int>& breaking) {
        o << (breaking.empty() ? "ok    " : "FAILS ") << claim << (breaking.empty() ? "" : ": " + levelList(breaking))
          << "\n";
    };
    line("no level before 10 lost by the strong player", c.lostEarly);
    line("every level from 10 on lost by the strong player at least once", c.neverLost);
    line("strong win rate at least 30% on every level", c.rarelyWon);
    line("every fifth level measurably easier than both neighbours (difficulty lower by at least 0.05 and by twice "
         "the standard error of the difference)",
         c.breathersNotEasier);
    for (const DifficultyClaims::Block& b : c.blocks) {
        char buf[220];
        std::snprintf(buf, sizeof buf,
                      "%sSpearman of difficulty against level number over levels %d-%d: %.2f (at least 0.70; of the "
                      "share of games lost: %.2f)\n",
                      b.rho >= 0.7 ? "ok    " : "FAILS ", b.first, b.last, b.rho, b.lossRho);
        o << buf;
    }
    o << (c.met() ? "the set meets every claim\n" : "the set breaks a claim\n");
    return o.str();
}

std::string handWrittenNotes(const std::string& path) {
    std::ifstream in(path);
    std::string notes;
    bool keeping = false;
    for (std::string line; std::getline(in, line);) {
        // Once the first such heading is seen everything after it is kept, whatever it is. A "###
        // " line does not start the notes, since the third character must be a space.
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
        // Rates are fractions and are scaled to percent here; a row longer than the buffer is cut
        // off, not overrun.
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

std::string levelsMarkdown(const std::vector<LevelTuning>& tuned, std::uint64_t tunedSeed,
                           const std::vector<LevelTuning>& heldOut, std::uint64_t heldOutSeed, int games) {
    std::ostringstream o;
    o << "# Levels\n\nMeasured by the autoplay bot, " << games << " games per level and player: on seeds " << tunedSeed
      << "-" << tunedSeed + std::uint64_t(games) - 1 << " of those the tuner played (tuned), and on seeds " << heldOutSeed
      << "-" << heldOutSeed + std::uint64_t(games) - 1
      << " that the tuner never saw (held-out). Difficulty is the strong player's mean effort: a game won counts the share of the "
         "level's moves it fired, a game lost 1 + the share of the goal it left (see \"How the set is judged\" below). "
         "Regenerate with\n"
         "`./build/src/bubbles --autoplay --all --games " << games << " --seed " << tunedSeed << " --held-out "
      << heldOutSeed << " --markdown docs/levels.md` (add `--tune` to retune moves and star\nthresholds first; "
         "`--autoplay --all --games 40 --seed " << heldOutSeed << "` prints the held-out figures and claims alone).\n\n";
    o << "| level | mode | moves | stars (1/2/3) | strong wins tuned | held-out | casual wins tuned | held-out | "
         "difficulty tuned | held-out | strong shots |\n";
    o << "|---:|---|---:|---|---:|---:|---:|---:|---:|---:|---:|\n";
    for (std::size_t i = 0; i < tuned.size() && i < heldOut.size(); ++i) {
        const LevelTuning &t = tuned[i], &h = heldOut[i];
        char line[320];
        std::snprintf(line, sizeof line, "| %d | %s | %d | %d / %d / %d | %.0f%% | %.0f%% | %.0f%% | %.0f%% | %.2f | %.2f | %.1f |\n",
                      t.level, t.mode.c_str(), t.moves, t.stars[0], t.stars[1], t.stars[2], 100 * t.strongWinRate,
                      100 * h.strongWinRate, 100 * t.casualWinRate, 100 * h.casualWinRate, difficulty(t), difficulty(h),
                      h.strong.meanShots);
        o << line;
    }
    o << "\nOn the tuning seeds:\n\n```\n" << claimsText(judgeDifficulty(tuned)) << "```\n\nOn the held-out seeds:\n\n```\n"
      << claimsText(judgeDifficulty(heldOut)) << "```\n";
    return o.str();
}

} // namespace app
