#include "app/options.h"
#include "app/autoplayCommand.h"

#include "app/levelTuning.h"
#include "level/levelReader.h"
#include "tools/Autoplay.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <thread>
#include <vector>

namespace app {

namespace {
constexpr int kMostGames = 1000000, kMostJobs = 1024, kMostRounds = 100;

// "FILE:LINE: reason" when level N cannot be played (missing, unreadable, malformed), else "":
// a bot game on it would only end as a crash with no word of why.
std::string levelProblem(const platform::EngineConfig& config, int level) {
    platform::Engine probe(config);
    probe.setLogQuiet(true);
    LevelLoader loader(probe);
    if (loader.LoadDataFromLocal(level)) return {};
    return probe.logLines().empty() ? "level " + std::to_string(level) + " cannot be read" : probe.logLines().back();
}

int levelCountIn(const platform::EngineConfig& config) {
    platform::Engine probe(config);
    return app::levelCount(probe);
}

// A level the bot cannot play is refused before any game starts: "no such level" (status 2) or
// the reader's "file:line: reason" (status 1).
int refuseUnplayable(const platform::EngineConfig& config, int level) {
    requireLevel(config, level);
    const std::string problem = levelProblem(config, level);
    if (problem.empty()) return 0;
    std::fprintf(stderr, "%s\nlevel %d cannot be played\n", problem.c_str(), level);
    return 1;
}
} // namespace

int autoplayCommand(int argc, char** argv) {
    platform::EngineConfig config;
    tools::BotOptions options;
    int level = 0, games = 1;
    bool all = false;
    std::uint64_t seed = 1;
    int jobs = int(std::max(1u, std::thread::hardware_concurrency()));
    std::string record, markdown;
    bool tune = false;
    int rounds = 4;
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        if (!std::strcmp(a, "--autoplay") || !std::strcmp(a, "--headless") || !std::strcmp(a, "--no-sound")) continue;
        if (!std::strcmp(a, "--level")) level = intOption(argc, argv, i, 1, std::numeric_limits<int>::max());
        else if (!std::strcmp(a, "--all")) all = true;
        else if (!std::strcmp(a, "--games")) games = intOption(argc, argv, i, 1, kMostGames);
        else if (!std::strcmp(a, "--seed")) seed = seedOption(argc, argv, i);
        else if (!std::strcmp(a, "--jobs")) jobs = intOption(argc, argv, i, 1, kMostJobs);
        else if (!std::strcmp(a, "--record")) record = outputOption(argc, argv, i);
        else if (!std::strcmp(a, "--boosts")) options.boosts = true;
        else if (!std::strcmp(a, "--markdown")) markdown = outputOption(argc, argv, i);
        else if (!std::strcmp(a, "--tune")) tune = true;
        else if (!std::strcmp(a, "--rounds")) rounds = intOption(argc, argv, i, 1, kMostRounds);
        else if (!std::strcmp(a, "--levels")) config.levelsDir = folderOption(argc, argv, i);
        else if (!std::strcmp(a, "--window")) sizeOption(argc, argv, i, config.screenWidth, config.screenHeight);
        else if (!std::strcmp(a, "--safe-area")) config.safeInsets = safeAreaOption(argc, argv, i);
        else if (!std::strcmp(a, "--player")) {
            const std::string p = optionValue(argc, argv, i);
            if (p == "strong") options.player = tools::PlayerKind::Strong;
            else if (p == "casual") options.player = tools::PlayerKind::Casual;
            else refuseOption("--player", p, "is strong or casual");
        } else {
            unknownOption(a);
        }
    }
    if ((!all && level < 1) || games < 1) {
        std::fprintf(stderr, "usage: bubbles --autoplay (--level N | --all) --games K [--seed S] [--jobs J]\n"
                             "       [--player strong|casual] [--boosts] [--record FILE]\n");
        return 2;
    }
    if (!all)
        if (const int refused = refuseUnplayable(config, level)) return refused;
    if (!record.empty()) {
        if (all || games != 1) {
            std::fprintf(stderr, "--record records one game: --level N --games 1\n");
            return 2;
        }
        tools::GameResult r = tools::playGame(level, seed, options, config, true);
        std::ofstream(record) << r.script;
        std::printf("%s\n", tools::summaryJson(level, tools::summarise({r}), {r}).c_str());
        return r.crashed ? 1 : 0;
    }
    if (!all) {
        const auto results = tools::playGames(level, games, seed, options, config, jobs);
        const tools::Summary s = tools::summarise(results);
        std::printf("%s\n", tools::summaryJson(level, s, results).c_str());
        return s.crashes || s.hangs ? 1 : 0;
    }
    if (!markdown.empty() || tune) {
        const auto levels = measureLevels(config, games, seed, jobs, tune, rounds);
        const std::string table = levelsMarkdown(levels, games);
        // The notes written by hand under the table (from its first "## " heading on) are kept:
        // read before the file is opened for writing, which empties it.
        if (!markdown.empty()) {
            const std::string notes = handWrittenNotes(markdown);
            std::ofstream(markdown) << table << notes;
        }
        std::fputs(table.c_str(), stdout);
        return 0;
    }
    const int count = levelCountIn(config);
    // Every game of every playable level in one pool: the workers take games of all levels in turn,
    // so none waits at the end of a level for the slowest of its games.
    std::vector<std::string> problems(count + 1);
    std::vector<tools::GameKey> work;
    for (int l = 1; l <= count; ++l) {
        problems[l] = levelProblem(config, l);
        if (problems[l].empty())
            for (int g = 0; g < games; ++g) work.push_back({l, seed + std::uint64_t(g)});
    }
    const std::vector<tools::GameResult> pooled = tools::playMany(work, options, config, jobs);
    bool bad = false;
    std::printf("| level | games | wins | win rate | 1/2/3 stars | score p50 | moves left | shots | s/game |\n");
    std::printf("|---:|---:|---:|---:|---|---:|---:|---:|---:|\n");
    for (int l = 1; l <= count; ++l) {
        if (!problems[l].empty()) {
            std::fprintf(stderr, "%s\n", problems[l].c_str());
            std::printf("| %d | 0 | 0 | - | - | - | - | - | - | unplayable |\n", l);
            bad = true;
            continue;
        }
        std::vector<tools::GameResult> results;
        for (const tools::GameResult& r : pooled)
            if (r.level == l) results.push_back(r);
        const tools::Summary s = tools::summarise(results);
        const bool lost = s.shotsWithoutRest > 0 || s.movesLost > 0;
        bad |= s.crashes > 0 || s.hangs > 0 || s.wins == 0 || lost;
        std::printf("| %d | %d | %d | %.0f%% | %d/%d/%d | %d | %.1f | %.1f | %.2f |%s\n", l, s.games, s.wins,
                    100 * s.winRate, s.stars[1], s.stars[2], s.stars[3], s.scoreP50, s.movesLeftOnWins, s.meanShots,
                    s.meanWallSeconds,
                    s.crashes ? " crashed" : s.hangs ? " hung" : s.wins == 0 ? " never won" : lost ? " lost shots" : "");
        std::fflush(stdout);
    }
    return bad ? 1 : 0;
}

} // namespace app
