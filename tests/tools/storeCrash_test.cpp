// Kills the running game at random moments while the bot wins levels and the store records them,
// then checks that the store opens, passes SQLite's integrity check and holds every result that
// was committed before the kill. BUBBLES_CRASH_KILLS sets the number of kills (default 20).
#include "tools/Autoplay.h"
#include "tools/SaveFile.h"

#include "platform/store.h"
#include "support/storeIntegrity.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Short levels the strong player wins almost always, so most games end in a stored result.
constexpr int kLevels[] = {1, 2, 3, 5, 7, 9};

// In the child: plays for ever, one line per finished game on `fd` once its engine (and with it
// the store) is closed, so every line stands for values already committed.
[[noreturn]] void playUntilKilled(const std::string& store, int fd, unsigned seed) {
    platform::EngineConfig config;
    config.storePath = store;
    for (unsigned game = 0;; ++game) {
        const int level = kLevels[(seed + game) % std::size(kLevels)];
        const tools::GameResult r = tools::playGame(level, seed * 1000 + game, {}, config, false);
        char line[64];
        const int n = std::snprintf(line, sizeof line, "%d %d %d %d\n", level, r.won ? 1 : 0, r.stars, r.score);
        if (write(fd, line, static_cast<std::size_t>(n)) != n) _exit(3);
    }
}

int killCount() {
    const char* n = std::getenv("BUBBLES_CRASH_KILLS");
    return n && std::atoi(n) > 0 ? std::atoi(n) : 20;
}

TEST(StoreCrash, KillsAtRandomMomentsLoseNoCommittedValue) {
    char name[] = "/tmp/bubbles-crash-XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    const fs::path dir = name;
    const std::string store = (dir / "store.db").string();
    std::mt19937 random(20261223);
    // Kill moments spread over the first game of a run (opening the store, building the scene,
    // playing, committing the result) and the games after it: the first game's length is measured
    // first, as it differs twentyfold between the release and the sanitizer build.
    double gameMs = 0;

    std::map<int, int> bestStars, bestScore;  // what finished games committed
    const int kills = killCount();
    int games = 0, checksPassed = 0, valuesChecked = 0, valuesLost = 0;
    for (int k = 0; k < kills; ++k) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const auto started = std::chrono::steady_clock::now();
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            playUntilKilled(store, fds[1], static_cast<unsigned>(k));
        }
        close(fds[1]);
        std::string lines;
        if (k == 0) {
            // The first kill comes right after the first game has ended.
            for (char c = 0; c != '\n' && read(fds[0], &c, 1) == 1;) lines += c;
            gameMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
        } else {
            std::uniform_real_distribution<double> delayMs(1, gameMs);
            std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(delayMs(random)));
        }
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended on its own: " << status;
        char buffer[4096];
        for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) lines.append(buffer, static_cast<std::size_t>(n));
        close(fds[0]);
        std::istringstream in(lines);
        for (int level, won, stars, score; in >> level >> won >> stars >> score;) {
            ++games;
            if (!won) continue;
            bestStars[level] = std::max(bestStars[level], stars);
            bestScore[level] = std::max(bestScore[level], score);
        }

        const std::string integrity = testsupport::integrityCheck(store);
        std::vector<std::string> log;
        platform::Store reopened(store, [&](const std::string& line) { log.push_back(line); });
        const bool sound = (integrity == "ok" || !fs::exists(store)) && log.empty();
        EXPECT_TRUE(sound) << "kill " << k << ": " << integrity << (log.empty() ? "" : " / " + log[0]);
        checksPassed += sound;
        for (const auto& [level, stars] : bestStars) {
            const std::string n = std::to_string(level);
            valuesChecked += 2;
            const bool starsKept = reopened.getInt("Level" + n + "Stars", -1) >= stars;
            const bool scoreKept = reopened.getInt("Score" + n, -1) >= bestScore[level];
            EXPECT_TRUE(starsKept && scoreKept) << "kill " << k << ", level " << level;
            valuesLost += !starsKept + !scoreKept;
        }
        // Whatever else is there is a value the game could have written.
        platform::Store check(":memory:");
        const tools::SaveCheck valid = tools::importSave(tools::exportSave(reopened), check);
        EXPECT_TRUE(valid.ok) << "kill " << k << ": " << valid.error;
    }
    std::printf("one game %.0f ms; kills %d, games finished %d, integrity checks passed %d, values checked %d, values lost %d\n", gameMs, kills,
                games, checksPassed, valuesChecked, valuesLost);
    EXPECT_GT(games, 0) << "no game finished between kills: the kills test nothing";
    EXPECT_FALSE(bestStars.empty()) << "no level won";
    std::error_code ec;
    fs::remove_all(dir, ec);
}

} // namespace
