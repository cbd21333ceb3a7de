/*
 * Plays the bot on one level or on the whole set and turns the outcomes into a report and an exit
 * status. The arguments become bot options first, and then one of four routes runs to its own
 * return: a recorded game, a batch on one level, the markdown table with optional tuning, or the
 * table of all levels. That last route pools the games of both players, splits them by level
 * again, prints a row for each, and gathers the rows for the claims judged at the end. A single
 * level is checked before play, while the pooled route leaves unplayable levels out and reports
 * them.
 */
#include "app/arguments.h"
#include "app/options.h"
#include "app/autoplayCommand.h"

#include "app/levelTuning.h"
#include "level/levelReader.h"
#include "platform/cores.h"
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

// The engine exists only for this count and is gone before the games start; those get the config
// and not this engine.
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

// The order of the branches carries meaning. Recording comes before the plain single level because
// it is a single level too, and --markdown and --tune count only with --all, since a single level
// has returned by then.
int autoplayCommand(const Arguments& arguments) {
    const platform::EngineConfig& config = arguments.engine;
    tools::BotOptions options;
    options.player = arguments.strongPlayer ? tools::PlayerKind::Strong : tools::PlayerKind::Casual;
    options.boosts = arguments.boosts;
    const int level = arguments.level, games = arguments.games, rounds = arguments.rounds;
    const bool all = arguments.all, tune = arguments.tune;
    const std::uint64_t seed = arguments.engine.seed;
    const int jobs = arguments.jobs ? arguments.jobs : platform::usableCores();
    const std::string &record = arguments.record, &markdown = arguments.markdown;
    const bool playerGiven = arguments.has("--player");
    const std::uint64_t heldOut = arguments.heldOut;
    // The level is 0 unless one was given, so leaving out both --level and --all ends up here as
    // well.
    if ((!all && level < 1) || games < 1) {
        std::fprintf(stderr, "usage: bubbles --autoplay (--level N | --all) --games K [--seed S] [--jobs J]\n"
                             "       [--player strong|casual] [--boosts] [--record FILE]\n"
                             "       --all [--tune [--rounds R]] [--markdown FILE [--held-out SEED]]\n");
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
        // Losing is a valid result for one level: even no win in all the games gives 0, and only a
        // crash or a hang gives 1. The table of all levels below is stricter.
        return s.crashes || s.hangs ? 1 : 0;
    }
    if (!markdown.empty() || tune) {
        // With tune set this call rewrites the level files, so it has to finish before the
        // held-out measurement, which then plays the limits just written. measureLevels plays a
        // strong and a casual bot of its own, so the options built above do not reach it.
        const auto levels = measureLevels(config, games, seed, jobs, tune, rounds);
        // Beside the tuning, the same levels on seeds it never saw.
        const std::string table = heldOut ? levelsMarkdown(levels, seed, measureLevels(config, games, heldOut, jobs, false, 1),
                                                           heldOut, games)
                                          : levelsMarkdown(levels, games);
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
    // One key per game, with seeds counted up from the first: --games 3 --seed 10 gives each
    // playable level the seeds 10, 11 and 12. Both players get this same list, so they are
    // compared on equal games.
    std::vector<tools::GameKey> work;
    for (int l = 1; l <= count; ++l) {
        // Indexed by level number, which is why the vector has one slot more than there are
        // levels; slot 0 stays unused. The text is kept for the table loop, which prints it in
        // place of results.
        problems[l] = levelProblem(config, l);
        if (problems[l].empty())
            for (int g = 0; g < games; ++g) work.push_back({l, seed + std::uint64_t(g)});
    }
    // Both players unless one is named: the set's claims are judged on both.
    const std::vector<tools::GameResult> pooled = tools::playMany(work, options, config, jobs);
    tools::BotOptions casualOptions = options;
    casualOptions.player = tools::PlayerKind::Casual;
    const std::vector<tools::GameResult> casualPooled =
        playerGiven ? std::vector<tools::GameResult>{} : tools::playMany(work, casualOptions, config, jobs);
    // Picks the games of one level by the level stored in each result, so nothing here depends on
    // the order in which the pool returns them.
    auto ofLevel = [](const std::vector<tools::GameResult>& played, int l) {
        std::vector<tools::GameResult> results;
        for (const tools::GameResult& r : played)
            if (r.level == l) results.push_back(r);
        return results;
    };
    bool bad = false;
    std::vector<LevelTuning> measured;
    std::printf("| level | games | wins | win rate | casual wins | difficulty | 1/2/3 stars | score p50 | moves left | shots | "
                "misjudged | s/game |\n");
    std::printf("|---:|---:|---:|---:|---:|---:|---|---:|---:|---:|---:|---:|\n");
    for (int l = 1; l <= count; ++l) {
        if (!problems[l].empty()) {
            std::fprintf(stderr, "%s\n", problems[l].c_str());
            // Nine dashes fill the columns after the three numbers, and the word lands behind the
            // twelfth column, where the other rows carry their mark.
            std::printf("| %d | 0 | 0 | - | - | - | - | - | - | - | - | - | unplayable |\n", l);
            bad = true;
            continue;
        }
        const tools::Summary s = tools::summarise(ofLevel(pooled, l));
        const tools::Summary c = tools::summarise(ofLevel(casualPooled, l));
        LevelTuning t;
        t.level = l;
        t.strong = s;
        t.casual = c;
        t.strongWinRate = s.winRate;
        // With --player only one set of games was played, and its rate fills both fields; the
        // strong fields then hold whichever player was named.
        t.casualWinRate = playerGiven ? s.winRate : c.winRate;
        measured.push_back(t);
        const bool lost = s.shotsWithoutRest > 0 || s.movesLost > 0 || c.shotsWithoutRest > 0 || c.movesLost > 0;
        const bool broke = s.crashes + c.crashes > 0 || s.hangs + c.hangs > 0;
        // Crashes, hangs and lost shots count for either player, but a level without a win fails
        // only on the first set of games. A casual player who never wins does not change the
        // status.
        bad |= broke || s.wins == 0 || lost;
        // Rounded to a whole percent, so 5 wins in 8 games, 0.625, shows as 63%.
        const std::string casualWins = playerGiven ? "-" : std::to_string(int(std::lround(100 * c.winRate))) + "%";
        std::printf("| %d | %d | %d | %.0f%% | %s | %.2f | %d/%d/%d | %d | %.1f | %.1f | %d | %.2f |%s\n", l, s.games, s.wins,
                    100 * s.winRate, casualWins.c_str(), difficulty(t), s.stars[1], s.stars[2], s.stars[3], s.scoreP50,
                    s.movesLeftOnWins, s.meanShots, s.misjudged, s.meanWallSeconds,
                    s.crashes + c.crashes ? " crashed" : s.hangs + c.hangs ? " hung" : s.wins == 0 ? " never won" : lost ? " lost shots" : "");
        std::fflush(stdout);
    }
    // The claims speak of the strong player by name, so they are judged only when both players
    // ran. A broken claim is printed but leaves the status alone.
    if (!playerGiven)
        std::printf("\n%s", claimsText(judgeDifficulty(measured)).c_str());
    return bad ? 1 : 0;
}

} // namespace app
