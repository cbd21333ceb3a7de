#include "tools/Autoplay.h"

#include "bubble/ball.h"
#include "content/content.h"
#include "launcher/DrawLine.h"
#include "level/ColorBallScript.h"
#include "level/Grid.h"
#include "level/creatorBall.h"
#include "level/lattice.h"
#include "play/GamePlay.h"
#include "play/mainscript.h"
#include "platform/random.h"
#include "tools/PlayDriver.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <memory>
#include <sstream>
#include <system_error>

namespace tools {

namespace {

constexpr int kRows = creatorBall::rows + 1;
constexpr int kCols = creatorBall::columns;

// What the bot knows of one lattice cell.
struct Slot {
    bool occupied = false;
    int tag = 0;  // an id per tag (tagId): the board is copied for every landing judged
    bool chained = false;
    bool special = false;  // a goal item when it pops or drops
    bool anchor = false;
};

using Board = std::array<std::array<Slot, kCols>, kRows>;

// Small ids for tags, so a board is plain data; 0 is no bubble.
int tagId(const std::string& tag) {
    thread_local std::vector<std::string> known;
    for (std::size_t i = 0; i < known.size(); ++i)
        if (known[i] == tag) return int(i) + 1;
    known.push_back(tag);
    return int(known.size());
}

Board readBoard() {
    Board b{};
    for (const BoardBubble& on : boardBubbles()) {
        const ball* x = on.bubble;
        Slot& s = b[std::size_t(on.row)][std::size_t(on.col)];
        s.occupied = true;
        s.tag = tagId(x->object().tag());
        s.chained = x->isChainBall;
        s.special = x->ballSpecial() || x->isTarget;
        s.anchor = x->isTopBorder;
    }
    return b;
}

struct Outcome {
    int popped = 0, dropped = 0, goals = 0, alike = 0;
    double value = 0;
};

// What landing a bubble of `tag` in (row, col) would do, read off the lattice the way the rules do it.
Outcome judge(Board board, int row, int col, int tag, PlayerKind player) {
    Outcome o;
    Slot& shot = board[std::size_t(row)][std::size_t(col)];
    shot.occupied = true;
    shot.tag = tag;
    std::vector<std::pair<int, int>> group{{row, col}};
    std::array<std::array<bool, kCols>, kRows> inGroup{};
    inGroup[std::size_t(row)][std::size_t(col)] = true;
    // From the shot, chained bubbles are left out; further on they join.
    for (std::size_t i = 0; i < group.size(); ++i) {
        auto [r, c] = group[i];
        lattice::eachNeighbourOn(kRows, kCols, r, c, [&](int nr, int nc) {
            Slot& n = board[std::size_t(nr)][std::size_t(nc)];
            if (!n.occupied || n.tag != tag || inGroup[std::size_t(nr)][std::size_t(nc)]) return;
            if (i == 0 && n.chained) return;
            inGroup[std::size_t(nr)][std::size_t(nc)] = true;
            group.push_back({nr, nc});
        });
    }
    lattice::eachNeighbourOn(kRows, kCols, row, col, [&](int nr, int nc) {
        const Slot& n = board[std::size_t(nr)][std::size_t(nc)];
        o.alike += n.occupied && n.tag == tag;
    });
    if (group.size() >= 3) {
        for (auto [r, c] : group) {
            Slot& s = board[std::size_t(r)][std::size_t(c)];
            if (s.chained) {
                s.chained = false;
                continue;
            }
            o.popped += 1;
            o.goals += s.special;
            s = Slot{};
        }
    }
    if (o.popped > 0 && player == PlayerKind::Strong) {
        // What no anchor reaches any more falls; goal items among it fly to the goal.
        std::array<std::array<bool, kCols>, kRows> held{};
        std::vector<std::pair<int, int>> frontier;
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kCols; ++c)
                if (board[std::size_t(r)][std::size_t(c)].occupied && board[std::size_t(r)][std::size_t(c)].anchor) {
                    held[std::size_t(r)][std::size_t(c)] = true;
                    frontier.push_back({r, c});
                }
        for (std::size_t i = 0; i < frontier.size(); ++i) {
            auto [r, c] = frontier[i];
            lattice::eachNeighbourOn(kRows, kCols, r, c, [&](int nr, int nc) {
                if (!board[std::size_t(nr)][std::size_t(nc)].occupied || held[std::size_t(nr)][std::size_t(nc)]) return;
                held[std::size_t(nr)][std::size_t(nc)] = true;
                frontier.push_back({nr, nc});
            });
        }
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kCols; ++c) {
                const Slot& s = board[std::size_t(r)][std::size_t(c)];
                if (!s.occupied || held[std::size_t(r)][std::size_t(c)]) continue;
                o.dropped += 1;
                o.goals += s.special;
            }
    }
    o.value = 1000.0 * o.goals + 12.0 * o.popped + 16.0 * o.dropped + 4.0 * o.alike;
    // Higher up is nearer the goals of most levels.
    o.value -= 0.5 * row;
    return o;
}

struct Choice {
    float angle = 0;
    bool swap = false;
    double value = -1e9;
    bool predicted = false;
    Cell cell;  // the landing judged, when predicted
};

class Bot {
public:
    Bot(PlayDriver& driver, const BotOptions& options, std::uint64_t seed)
        : m_driver(driver), m_options(options), m_noise(seed * 7919 + 17) {}

    Choice choose(bool maySwap) {
        Choice best;
        DrawLine* line = DrawLine::Instance;
        ball* current = m_driver.currentBubble();
        if (!line || !current) return best;
        const Board board = readBoard();
        const bool strong = m_options.player == PlayerKind::Strong;
        // Where each angle lands does not depend on the colour: look once, judge for both bubbles.
        // The strong player looks every 2 degrees and, where two neighbours land apart, between them
        // too: every cell a 1-degree sweep would find, at half the looks.
        const float step = strong ? 2.0f : 4.0f;
        std::vector<std::pair<float, Grid*>> looked;
        for (float a = -64; a <= 64.01f; a += step) looked.push_back({a, line->predictLanding(a)});
        if (strong)
            for (std::size_t i = 0, n = looked.size(); i + 1 < n; ++i)
                if (looked[i].second != looked[i + 1].second) {
                    const float mid = looked[i].first + step / 2;
                    looked.push_back({mid, line->predictLanding(mid)});
                }
        std::sort(looked.begin(), looked.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
        std::vector<std::pair<float, Grid*>> landings;
        for (auto& l : looked)
            if (l.second) landings.push_back(l);
        // Neighbouring angles often land in the same cell: each cell is judged once per colour.
        std::vector<std::pair<const Grid*, Outcome>> judged;
        auto bestFor = [&](int tag) {
            Choice c;
            judged.clear();
            for (const auto& [a, landing] : landings) {
                const Grid* cell = landing;
                auto seen = std::find_if(judged.begin(), judged.end(), [cell](const auto& j) { return j.first == cell; });
                if (seen == judged.end()) {
                    judged.push_back({cell, judge(board, cell->x, cell->y, tag, m_options.player)});
                    seen = judged.end() - 1;
                }
                const Outcome& o = seen->second;
                if (o.value > c.value) {
                    c.value = o.value;
                    c.angle = a;
                    c.predicted = true;
                    c.cell = {cell->x, cell->y};
                }
            }
            return c;
        };
        best = bestFor(tagId(current->object().tag()));
        if (strong && maySwap)
            if (ball* next = m_driver.nextBubble(); next && next->object().tag() != current->object().tag()) {
                Choice other = bestFor(tagId(next->object().tag()));
                if (other.value > best.value + 8) {
                    best = other;
                    best.swap = true;
                }
            }
        if (!best.predicted) best.angle = float(m_noise.range(-60, 61));
        if (!strong) best.angle += m_noise.range(-2.0f, 2.0f);
        return best;
    }

private:
    PlayDriver& m_driver;
    BotOptions m_options;
    platform::Random m_noise;  // the bot's own: the game's generator only draws what the game draws
};

std::string numberText(float a) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", double(a));
    return buf;
}

// The replay must wait as long as the bot did, or the shot meets a board in another place.
void recordWait(std::ostringstream& script, double seconds) {
    if (seconds > 0) script << "wait " << numberText(float(seconds)) << "\n";
}

bool finished() {
    const GameState s = GamePlay::GameStatus();
    return s == GameState::Win || s == GameState::ShowAdAfterWin || s == GameState::GameOver;
}

} // namespace

namespace {
double threadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}
} // namespace

GameResult playGame(int level, std::uint64_t seed, const BotOptions& options, platform::EngineConfig config,
                     bool record) {
    const auto started = std::chrono::steady_clock::now();
    GameResult result;
    result.level = level;
    result.seed = seed;
    result.player = options.player;
    config.seed = seed;
    config.headless = true;
    config.shown = false;
    // The store is the caller's: in memory unless it names a file (the crash-safety test does).
    platform::Engine engine(config);
    engine.setLogQuiet(true);
    content::registerAll(engine, false);
    PlayDriver driver(engine);
    const double playing = threadCpuSeconds();
    std::ostringstream script;
    script << "# level " << level << ", seed " << seed << ", "
           << (options.player == PlayerKind::Strong ? "strong" : "casual") << " player\n";
    if (!driver.openLevel(level)) {
        result.crashed = true;
        result.status = "unplayable";
        return result;
    }
    Bot bot(driver, options, seed);
    result.movesGiven = int(LevelData::limitAmountDisplay);
    // A Rounded board's one goal item, its creature, comes free only once every bubble around it
    // is gone: the goal reached there is the share of the opening's bubbles taken off the board.
    const bool rounded = LevelData::mode == ModeGame::Rounded;
    auto bubblesAround = [] {
        int n = 0;
        for (const BoardBubble& on : boardBubbles()) n += !on.bubble->object().hasTag("centerball");
        return n;
    };
    const int opening = rounded ? std::max(1, bubblesAround()) : 0;
    auto goalDone = [&] {
        if (rounded) return finished() && GamePlay::GameStatus() != GameState::GameOver ? opening : std::max(0, opening - bubblesAround());
        return mainscript::Instance ? mainscript::Instance->TargetCounter : 0;
    };
    int refused = 0;
    while (!finished() && result.shots < options.maxShots && refused < 5 && !(options.stop && *options.stop)) {
        if (!driver.currentBubble()) {
            // Nothing to shoot: the launcher is dry, and the out-of-moves check decides.
            engine.advance(0.5);
            if (!driver.currentBubble() && !finished()) break;
            continue;
        }
        // The board scrolls after the opening and after a move: read it only once it stands still.
        recordWait(script, driver.waitForStillBoard());
        const int done = goalDone();  // a walk over the board on a Rounded level
        result.goalAfterShots.resize(std::size_t(result.shots) + 1, done);
        result.goalAfterShots.back() = done;
        result.movesBeforeShots.resize(std::size_t(result.shots) + 1);
        result.movesBeforeShots.back() = int(std::lround(float(LevelData::limitAmountDisplay)));
        Choice c = bot.choose(true);
        if (c.swap) {
            driver.swap();
            script << "swap\n";
            // The board may have moved on during the swap: look again with the bubble now at hand.
            recordWait(script, driver.waitForStillBoard());
            c = bot.choose(false);
        }
        const ShotRecord shot = driver.shoot(c.angle);
        script << "shoot " << numberText(c.angle) << "\n";
        result.movesLost += shot.movesLost;
        if (shot.fired) {
            ++result.shots;
            // A shot the aim line showed no landing for may fly past a Rounded board and off the
            // field: a miss the player saw coming, which costs its move, not a lost shot.
            result.shotsWithoutRest += !shot.metTheBoard() && (shot.predicted || shot.movesLost > 0);
            // The casual player misses on purpose; the strong one aims where it judged.
            result.misjudged += options.player == PlayerKind::Strong && c.predicted && shot.predicted != c.cell;
            refused = 0;
        } else {
            ++refused;
        }
    }
    // Moves left when the level was decided (the end-of-level sweep throws them all after a win).
    result.movesLeft = driver.movesWhenDecided() >= 0 ? driver.movesWhenDecided() : float(LevelData::limitAmountDisplay);
    driver.settle();
    result.status = finished() ? (GamePlay::GameStatus() == GameState::GameOver ? "GameOver" : "Win")
                               : (result.shots >= options.maxShots ? "hang" : "stuck");
    result.won = result.status == "Win";
    result.stars = mainscript::Instance ? mainscript::Instance->stars : 0;
    result.score = mainscript::score;
    result.goalTotal = rounded ? opening : mainscript::Instance ? std::max(1, mainscript::Instance->TotalTargets) : 1;
    result.goalDone = std::min(goalDone(), result.goalTotal);
    result.goalAfterShots.resize(std::size_t(result.shots) + 1, result.goalDone);
    result.goalAfterShots.back() = result.goalDone;
    if (record) result.script = script.str();
    result.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    result.simulatedSeconds = engine.time().time();
    result.playSeconds = threadCpuSeconds() - playing;
    return result;
}

std::vector<GameResult> playGames(int level, int games, std::uint64_t seed, const BotOptions& options,
                                  const platform::EngineConfig& config, int jobs) {
    std::vector<GameKey> work;
    for (int i = 0; i < games; ++i) work.push_back({level, seed + std::uint64_t(i)});
    return playMany(work, options, config, jobs);
}

std::vector<GameResult> playMany(const std::vector<GameKey>& work, const BotOptions& options,
                                 const platform::EngineConfig& config, int jobs) {
    std::vector<GameResult> results;
    jobs = std::clamp(jobs, 1, std::max(int(work.size()), 1));
    std::unique_ptr<GamePool> pool = jobs > 1 ? std::make_unique<GamePool>(config, jobs) : nullptr;
    if (pool && pool->workers() > 0) {
        for (const GameKey& k : work) pool->add(k, options);
        pool->waitAll();
        results = pool->takeEnded();
    } else {
        // One at a time on this thread (which runs no engine of its own: the command line's).
        for (const GameKey& k : work) results.push_back(playGame(k.level, k.seed, options, config, false));
    }
    std::sort(results.begin(), results.end(), [](const GameResult& a, const GameResult& b) {
        return a.level != b.level ? a.level < b.level : a.seed < b.seed;
    });
    return results;
}

GamePool::GamePool(platform::EngineConfig config, int workers) : m_config(std::move(config)) {
    try {
        for (int i = 0; i < std::max(1, workers); ++i) m_workers.emplace_back([this] { work(); });
    } catch (const std::system_error&) {
        // No more threads: the workers started share the games.
    }
}

GamePool::~GamePool() {
    cancel();
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_closing = true;
    }
    m_wake.notify_all();
    for (std::thread& t : m_workers) t.join();
}

void GamePool::add(GameKey game, const BotOptions& options) {
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_queue.push_back({game, options});
        m_queue.back().options.stop = &m_stop;
    }
    m_wake.notify_one();
}

std::vector<GameResult> GamePool::takeEnded() {
    const std::lock_guard<std::mutex> lock(m_mutex);
    return std::exchange(m_done, {});
}

void GamePool::waitAll() {
    std::unique_lock<std::mutex> lock(m_mutex);
    if (m_workers.empty()) return;
    m_ended.wait(lock, [this] { return m_queue.empty() && m_running == 0; });
}

void GamePool::cancel() {
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_queue.clear();
    m_stop = true;
    m_ended.notify_all();
}

void GamePool::work() {
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_closing || !m_queue.empty(); });
        if (m_queue.empty()) return;  // closing, with nothing left to play
        const Job job = m_queue.front();
        m_queue.pop_front();
        ++m_running;
        lock.unlock();
        GameResult r = playGame(job.game.level, job.game.seed, job.options, m_config, false);
        lock.lock();
        --m_running;
        m_done.push_back(std::move(r));
        m_ended.notify_all();
    }
}

double effort(const GameResult& r) {
    if (r.won) return r.movesGiven > 0 ? std::min(1.0, double(r.shots) / r.movesGiven) : 1.0;
    if (r.goalTotal <= 0) return 2.0;
    return 1.0 + double(r.goalTotal - std::clamp(r.goalDone, 0, r.goalTotal)) / r.goalTotal;
}

Summary summarise(const std::vector<GameResult>& results) {
    Summary s;
    s.games = int(results.size());
    std::vector<int> scores;
    double moves = 0, shots = 0, wall = 0;
    for (const GameResult& r : results) {
        s.wins += r.won;
        s.crashes += r.crashed;
        s.hangs += r.status == "hang" || r.status == "stuck";
        s.stars[std::clamp(r.stars, 0, 3)] += r.won;
        scores.push_back(r.score);
        if (r.won) moves += r.movesLeft;
        shots += r.shots;
        wall += r.wallSeconds;
        s.shotsWithoutRest += r.shotsWithoutRest;
        s.movesLost += r.movesLost;
        s.misjudged += r.misjudged;
    }
    if (s.games == 0) return s;
    std::sort(scores.begin(), scores.end());
    auto pct = [&](double p) { return scores[std::size_t(std::min<double>(scores.size() - 1, p * (scores.size() - 1) + 0.5))]; };
    s.winRate = double(s.wins) / s.games;
    s.scoreP10 = pct(0.1);
    s.scoreP50 = pct(0.5);
    s.scoreP90 = pct(0.9);
    s.movesLeftOnWins = s.wins ? moves / s.wins : 0;
    s.meanShots = shots / s.games;
    s.meanWallSeconds = wall / s.games;
    double sum = 0, squares = 0;
    for (const GameResult& r : results) sum += effort(r);
    s.effort = sum / s.games;
    for (const GameResult& r : results) squares += (effort(r) - s.effort) * (effort(r) - s.effort);
    s.effortError = s.games > 1 ? std::sqrt(squares / (s.games - 1) / s.games) : 0;
    return s;
}

std::string summaryJson(int level, const Summary& s, const std::vector<GameResult>& results) {
    std::ostringstream o;
    o << "{\"level\": " << level << ", \"games\": " << s.games << ", \"wins\": " << s.wins
      << ", \"winRate\": " << s.winRate << ", \"stars\": [" << s.stars[0] << ", " << s.stars[1] << ", " << s.stars[2]
      << ", " << s.stars[3] << "], \"score\": {\"p10\": " << s.scoreP10 << ", \"p50\": " << s.scoreP50
      << ", \"p90\": " << s.scoreP90 << "}, \"movesLeftOnWins\": " << s.movesLeftOnWins
      << ", \"effort\": " << s.effort << ", \"effortError\": " << s.effortError << ", \"meanShots\": " << s.meanShots << ", \"meanWallSeconds\": " << s.meanWallSeconds
      << ", \"crashes\": " << s.crashes << ", \"hangs\": " << s.hangs
      << ", \"shotsWithoutRest\": " << s.shotsWithoutRest << ", \"movesLost\": " << s.movesLost << ", \"misjudged\": " << s.misjudged << ", \"seeds\": [";
    for (std::size_t i = 0; i < results.size(); ++i) o << (i ? ", " : "") << results[i].seed;
    // Game by game, what a tuner needs to tell how the game would have gone with fewer moves.
    o << "], \"played\": [";
    for (std::size_t i = 0; i < results.size(); ++i) {
        const GameResult& r = results[i];
        o << (i ? ", " : "") << "{\"seed\": " << r.seed << ", \"won\": " << r.won << ", \"shots\": " << r.shots
          << ", \"score\": " << r.score << ", \"moves\": " << r.movesGiven << ", \"goal\": " << r.goalTotal
          << ", \"goalAfterShots\": [";
        for (std::size_t k = 0; k < r.goalAfterShots.size(); ++k) o << (k ? ", " : "") << r.goalAfterShots[k];
        o << "], \"movesBeforeShots\": [";
        for (std::size_t k = 0; k < r.movesBeforeShots.size(); ++k) o << (k ? ", " : "") << r.movesBeforeShots[k];
        o << "]}";
    }
    o << "]}";
    return o.str();
}

} // namespace tools
