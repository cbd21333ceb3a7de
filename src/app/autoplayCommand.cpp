#include "app/options.h"
#include "app/autoplayCommand.h"

#include "app/levelTuning.h"
#include "tools/Autoplay.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace app {

namespace {
int levelCount(const platform::EngineConfig& config) {
    platform::Engine probe(config);
    int n = 0;
    while (probe.resources().loadText("Levels/" + std::to_string(n + 1))) ++n;
    return n;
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
        auto value = [&]() { return optionValue(argc, argv, i); };
        if (!std::strcmp(a, "--autoplay") || !std::strcmp(a, "--headless") || !std::strcmp(a, "--no-sound")) continue;
        if (!std::strcmp(a, "--level")) level = std::atoi(value());
        else if (!std::strcmp(a, "--all")) all = true;
        else if (!std::strcmp(a, "--games")) games = std::atoi(value());
        else if (!std::strcmp(a, "--seed")) seed = std::strtoull(value(), nullptr, 10);
        else if (!std::strcmp(a, "--jobs")) jobs = std::atoi(value());
        else if (!std::strcmp(a, "--record")) record = value();
        else if (!std::strcmp(a, "--boosts")) options.boosts = true;
        else if (!std::strcmp(a, "--markdown")) markdown = value();
        else if (!std::strcmp(a, "--tune")) tune = true;
        else if (!std::strcmp(a, "--rounds")) rounds = std::atoi(value());
        else if (!std::strcmp(a, "--levels")) config.levelsDir = value();
        else if (!std::strcmp(a, "--player")) {
            const std::string p = value();
            if (p == "strong") options.player = tools::PlayerKind::Strong;
            else if (p == "casual") options.player = tools::PlayerKind::Casual;
            else {
                std::fprintf(stderr, "--player is strong or casual\n");
                return 2;
            }
        } else {
            std::fprintf(stderr, "unknown option %s\n", a);
            return 2;
        }
    }
    if ((!all && level < 1) || games < 1) {
        std::fprintf(stderr, "usage: bubbles --autoplay (--level N | --all) --games K [--seed S] [--jobs J]\n"
                             "       [--player strong|casual] [--boosts] [--record FILE]\n");
        return 2;
    }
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
        if (!markdown.empty()) std::ofstream(markdown) << table;
        std::fputs(table.c_str(), stdout);
        return 0;
    }
    const int count = levelCount(config);
    // Every game of every level in one pool: the workers take games of all levels in turn, so none
    // waits at the end of a level for the slowest of its games.
    std::vector<tools::GameKey> work;
    for (int l = 1; l <= count; ++l)
        for (int g = 0; g < games; ++g) work.push_back({l, seed + std::uint64_t(g)});
    const std::vector<tools::GameResult> pooled = tools::playMany(work, options, config, jobs);
    bool bad = false;
    std::printf("| level | games | wins | win rate | 1/2/3 stars | score p50 | moves left | shots | s/game |\n");
    std::printf("|---:|---:|---:|---:|---|---:|---:|---:|---:|\n");
    for (int l = 1; l <= count; ++l) {
        std::vector<tools::GameResult> results;
        for (const tools::GameResult& r : pooled)
            if (r.level == l) results.push_back(r);
        const tools::Summary s = tools::summarise(results);
        bad |= s.crashes > 0 || s.hangs > 0 || s.wins == 0;
        std::printf("| %d | %d | %d | %.0f%% | %d/%d/%d | %d | %.1f | %.1f | %.2f |%s\n", l, s.games, s.wins,
                    100 * s.winRate, s.stars[1], s.stars[2], s.stars[3], s.scoreP50, s.movesLeftOnWins, s.meanShots,
                    s.meanWallSeconds, s.crashes ? " crashed" : s.hangs ? " hung" : s.wins == 0 ? " never won" : "");
        std::fflush(stdout);
    }
    return bad ? 1 : 0;
}

} // namespace app
