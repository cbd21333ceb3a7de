#include "editor/RateRun.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>

extern char** environ;

namespace editor {

namespace {

constexpr int kNotWon = std::numeric_limits<int>::max();
// The share of games the strong player should win with the suggested moves.
constexpr double kWantedWinRate = 0.8;
constexpr int kStarStep = 50;

// The number after "key": in a flat JSON object, or NaN.
double jsonNumber(const std::string& json, const std::string& key) {
    const std::size_t at = json.find("\"" + key + "\":");
    if (at == std::string::npos) return std::nan("");
    const char* start = json.c_str() + at + key.size() + 3;
    char* end = nullptr;
    const double v = std::strtod(start, &end);
    return end == start ? std::nan("") : v;
}

int percentile(std::vector<int> v, double p) {
    std::sort(v.begin(), v.end());
    return v[std::size_t(std::lround(p * double(v.size() - 1)))];
}

int roundTo(int v, int step) { return std::max(step, (v + step / 2) / step * step); }

} // namespace

bool parseOneGame(const std::string& json, tools::GameResult& r) {
    const double wins = jsonNumber(json, "wins"), score = jsonNumber(json, "p50"), shots = jsonNumber(json, "meanShots");
    if (std::isnan(wins) || std::isnan(score) || std::isnan(shots)) return false;
    r.won = wins > 0;
    r.score = int(score);
    r.shots = int(std::lround(shots));
    r.movesLeft = float(jsonNumber(json, "movesLeftOnWins"));
    r.crashed = jsonNumber(json, "crashes") > 0;
    const bool hung = jsonNumber(json, "hangs") > 0;
    r.status = r.crashed ? "crashed" : hung ? "hang" : r.won ? "Win" : "GameOver";
    r.shotsWithoutRest = int(jsonNumber(json, "shotsWithoutRest"));
    r.movesLost = int(jsonNumber(json, "movesLost"));
    r.misjudged = int(jsonNumber(json, "misjudged"));
    r.wallSeconds = jsonNumber(json, "meanWallSeconds");
    // "stars": [lost, one, two, three]: the won game's count stands at its stars.
    r.stars = 0;
    if (const std::size_t at = json.find("\"stars\": ["); at != std::string::npos) {
        const char* p = json.c_str() + at + 10;
        for (int k = 0; k <= 3; ++k) {
            char* end = nullptr;
            if (std::strtol(p, &end, 10) > 0 && r.won) r.stars = k;
            p = end + (*end == ',' ? 1 : 0);
        }
    }
    return true;
}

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
    const std::size_t at = std::min(needed.size() - 1, std::size_t(std::ceil(kWantedWinRate * double(needed.size()))) - 1);
    // Too few wins to tell what the level needs: a sixth more to try with.
    report.suggestedMoves = needed[at] == kNotWon ? moves + std::max(2, moves / 6) : needed[at] + 1;
    if (!wonScores.empty()) {
        auto& s = report.suggestedStars;
        s[0] = roundTo(percentile(wonScores, 0.05) * 9 / 10, kStarStep);
        s[2] = roundTo(percentile(wonScores, 0.8), kStarStep);
        s[1] = roundTo((s[0] + s[2]) / 2, kStarStep);
        if (s[1] <= s[0]) s[1] = s[0] + kStarStep;
        if (s[2] <= s[1]) s[2] = s[1] + kStarStep;
        report.starsSuggested = true;
    }
    return report;
}

std::string RateRun::ownBinary() {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string("bubbles") : self.string();
}

RateRun::RateRun(const LevelDocument& doc, int level, int games, std::uint64_t seed, int jobs, std::string binary)
    : m_binary(std::move(binary)), m_level(level), m_games(games), m_jobs(std::max(1, jobs)), m_moves(doc.moves),
      m_seed(seed), m_total(2 * games) {
    char dir[] = "/tmp/bubbles-rate-XXXXXX";
    if (!::mkdtemp(dir)) {
        m_cancelled = true;
        return;
    }
    m_dir = dir;
    std::ofstream(m_dir + "/" + std::to_string(level) + ".txt") << doc.text();
    poll();
}

RateRun::~RateRun() {
    cancel();
    std::error_code error;
    if (!m_dir.empty()) std::filesystem::remove_all(m_dir, error);
}

void RateRun::startNext() {
    const bool casual = m_next >= m_games;
    const std::uint64_t seed = m_seed + std::uint64_t(m_next % m_games);
    ++m_next;
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        ++m_finished;
        return;
    }
    const std::string levelText = std::to_string(m_level), seedText = std::to_string(seed);
    std::vector<std::string> args = {m_binary,  "--autoplay", "--levels", m_dir,   "--level",  levelText,
                                     "--games", "1",          "--seed",   seedText, "--jobs",   "1",
                                     "--player", casual ? "casual" : "strong"};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int failed = posix_spawn(&pid, m_binary.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    if (failed) {
        ::close(fds[0]);
        ++m_finished;  // counts as a crash: no result comes for it
        return;
    }
    ::fcntl(fds[0], F_SETFL, O_NONBLOCK);
    m_running.push_back({pid, fds[0], {}, casual, seed});
}

void RateRun::finish(Child& child) {
    tools::GameResult r;
    r.level = m_level;
    r.seed = child.seed;
    if (!parseOneGame(child.output, r)) {
        r.crashed = true;
        r.status = "crashed";
    }
    (child.casual ? m_casual : m_strong).push_back(r);
    ++m_finished;
}

void RateRun::poll() {
    if (m_cancelled) return;
    for (auto it = m_running.begin(); it != m_running.end();) {
        char buf[4096];
        for (ssize_t n; (n = ::read(it->fd, buf, sizeof buf)) > 0;) it->output.append(buf, std::size_t(n));
        int status = 0;
        if (::waitpid(it->pid, &status, WNOHANG) != it->pid) {
            ++it;
            continue;
        }
        // Gone: what it wrote is all in the pipe now.
        ::fcntl(it->fd, F_SETFL, 0);
        for (ssize_t n; (n = ::read(it->fd, buf, sizeof buf)) > 0;) it->output.append(buf, std::size_t(n));
        ::close(it->fd);
        finish(*it);
        it = m_running.erase(it);
    }
    while (int(m_running.size()) < m_jobs && m_next < m_total) startNext();
    if (m_finished == m_total) {
        auto bySeed = [](const tools::GameResult& a, const tools::GameResult& b) { return a.seed < b.seed; };
        std::sort(m_strong.begin(), m_strong.end(), bySeed);
        std::sort(m_casual.begin(), m_casual.end(), bySeed);
    }
}

void RateRun::cancel() {
    if (done()) return;
    m_cancelled = true;
    for (Child& c : m_running) {
        ::kill(c.pid, SIGKILL);
        ::waitpid(c.pid, nullptr, 0);
        ::close(c.fd);
    }
    m_running.clear();
}

} // namespace editor
