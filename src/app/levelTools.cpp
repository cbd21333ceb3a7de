/*
 * Two command line tools that judge level files with the same check the other code uses,
 * checkLevelText. The first walks a folder, sorts its files, prints every problem and counts those
 * that fail. The second checks one file and, if no error is found, reads it for real and prints
 * the record as JSON. That record is spread over the returned result and the static fields of
 * LevelData, so the reset, the read and the printing must stay in this order.
 */
#include "app/levelTools.h"

#include "app/arguments.h"
#include "level/levelCheck.h"
#include "level/levelReader.h"
#include "platform/engine.h"
#include "platform/files.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>

namespace app {

namespace {

namespace fs = std::filesystem;

// Numbered levels in play order, anything else after them by name.
bool levelOrder(const fs::path& a, const fs::path& b) {
    // The stem is compared as a number, so 2.txt comes before 10.txt, which plain name order would
    // reverse.
    auto number = [](const fs::path& p) { return parseLevelInt(p.stem().string()); };
    const std::optional<int> na = number(a), nb = number(b);
    if (na && nb) return *na < *nb;
    // When just one of the two has a number, that one goes first. Sorting needs this answer to be
    // consistent in both directions.
    if (na || nb) return na.has_value();
    return a.filename() < b.filename();
}

} // namespace

int checkLevelsCommand(const Arguments& arguments) {
    platform::Engine engine(arguments.engine);
    engine.setLogQuiet(true);
    const fs::path dir = arguments.positionals.empty() ? fs::path(engine.resources().levelsDir())
                                                      : fs::path(arguments.positionals.front());

    std::error_code error;
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir, error))
        // Not only regular files: a FIFO or a folder named like a level is reported, not skipped.
        if (entry.path().extension() == ".txt") files.push_back(entry.path());
    // A folder that cannot be opened yields an empty loop and sets the error, so this test must
    // precede the one for no files, or the wrong reason would be printed.
    if (error) {
        std::printf("%s: cannot read the folder: %s\n", platform::printable(dir.string(), 200).c_str(),
                    error.message().c_str());
        return 1;
    }
    if (files.empty()) {
        std::printf("%s: no level files (*.txt)\n", platform::printable(dir.string(), 200).c_str());
        return 1;
    }
    std::sort(files.begin(), files.end(), levelOrder);

    const bool strict = arguments.strict;
    const std::string shownDir = platform::printable(dir.string(), 200);
    int problemCount = 0, badFiles = 0, warningCount = 0;
    for (const fs::path& file : files) {
        const platform::FileRead read = platform::readInputFile(file.string());
        std::vector<LevelProblem> problems =
            read.text ? checkLevelText(*read.text, engine.random()) : std::vector<LevelProblem>{{1, read.reason}};
        const std::string shownName = platform::printable(file.string(), 200);
        bool bad = false;
        for (const LevelProblem& p : problems) {
            std::printf("%s:%d: %s%s\n", shownName.c_str(), p.line, p.warning ? "warning: " : "", p.reason.c_str());
            // A file with one error and two warnings adds 1 to the problems, or 3 with --strict,
            // and 1 to the bad files in both cases. Under --strict a warning is in both counters,
            // but the warning count is shown only when there are no problems.
            const bool fails = !p.warning || strict;
            problemCount += fails;
            warningCount += p.warning;
            bad = bad || fails;
        }
        badFiles += bad;
    }
    if (problemCount) {
        std::fprintf(stderr, "%d problems in %d of %zu level files in %s\n", problemCount, badFiles, files.size(),
                     shownDir.c_str());
        return 1;
    }
    if (warningCount)
        std::printf("%zu level file%s in %s: valid, %d warning%s\n", files.size(), files.size() == 1 ? "" : "s",
                    shownDir.c_str(), warningCount, warningCount == 1 ? "" : "s");
    else
        std::printf("%zu level file%s in %s: all valid\n", files.size(), files.size() == 1 ? "" : "s",
                    shownDir.c_str());
    return 0;
}

int levelInfoCommand(const Arguments& arguments) {
    platform::Engine engine(arguments.engine);
    engine.setLogQuiet(true);
    // Needs at least one positional argument, as front() on an empty vector is undefined.
    const std::string file = arguments.positionals.front();
    const platform::FileRead read = platform::readInputFile(file);
    if (!read.text) {
        std::fprintf(stderr, "%s: %s\n", platform::printable(file, 200).c_str(), read.reason.c_str());
        return 1;
    }
    // A record is only worth showing for a file the check passes: the same seed gives the same
    // palette draw as the read below.
    platform::Random checkRandom(engine.config().seed);
    const std::vector<LevelProblem> problems = checkLevelText(*read.text, checkRandom);
    bool refused = false;
    for (const LevelProblem& p : problems) {
        std::fprintf(stderr, "%s:%d: %s%s\n", platform::printable(file, 200).c_str(), p.line,
                     p.warning ? "warning: " : "", p.reason.c_str());
        // Warnings are printed but do not stop the record from being shown; --strict is not
        // consulted here.
        refused = refused || !p.warning;
    }
    if (refused) return 1;
    // The fields of LevelData are static and outlive a read, so they are cleared first to keep old
    // values out of the JSON.
    resetLevelRecord();
    const LevelReadResult r = ProcessGameDataFromString(*read.text, engine.random());

    std::string json = "{\n";
    // Ends every field with a comma, which is valid only because the rows always follow as the
    // last member.
    auto field = [&](const char* name, const std::string& value) {
        json += std::string("  ") + platform::jsonText(name) + ": " + value + ",\n";
    };
    // Prints 20 as 20 and 2.5 as 2.5, where std::to_string would pad both to six decimals.
    auto number = [](float v) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%g", v);
        return std::string(buf);
    };
    field("file", platform::jsonText(file));
    field("mode", std::to_string(static_cast<int>(LevelData::mode)));
    field("maxCols", std::to_string(r.maxCols));
    field("maxRows", std::to_string(r.maxRows));
    field("limitType", std::to_string(static_cast<int>(r.limitType)));
    field("limitAmount", number(LevelData::limitAmount));
    field("limitAmountDisplay", number(LevelData::limitAmountDisplay));
    field("colors", std::to_string(LevelData::colors));
    // JSON keys must be strings, so the numeric keys are quoted. A length above 1 means an entry
    // already follows the brace and a comma is due: keys 0 and 1 give {"0": 3, "1": 5} for colors
    // 3 and 5.
    std::string dict = "{";
    for (const auto& [key, color] : LevelData::colorsDict)
        dict += (dict.size() > 1 ? ", " : "") + platform::jsonText(std::to_string(key)) + ": " +
                std::to_string(static_cast<int>(color));
    field("colorsDict", dict + "}");
    field("star1", std::to_string(LevelData::star1));
    field("star2", std::to_string(LevelData::star2));
    field("star3", std::to_string(LevelData::star3));
    field("TotalTargets", std::to_string(r.TotalTargets));
    json += "  \"rows\": [";
    // The separator goes before each row but the first, so no comma trails.
    for (std::size_t i = 0; i < r.rows.size(); ++i) {
        json += i ? ",\n    [" : "\n    [";
        for (std::size_t k = 0; k < r.rows[i].codes.size(); ++k)
            json += (k ? ", " : "") + std::to_string(r.rows[i].codes[k]);
        json += "]";
    }
    // Without rows the bracket closes at once as []; otherwise it gets a line of its own.
    json += r.rows.empty() ? "]\n}\n" : "\n  ]\n}\n";
    std::fputs(json.c_str(), stdout);
    return 0;
}

} // namespace app
