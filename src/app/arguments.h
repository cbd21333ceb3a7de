#pragma once
// The one reading of the command line. Every option is known once, in the table in arguments.cpp,
// with the type and range of its value and the modes it means something in. A mode is picked by
// its option (--autoplay, --check-levels, ...; none: the window); an option of another mode, an
// unknown option, a bad value and a stray argument each end the program with one line on stderr
// and status 2 before any work starts. A positional argument (the folder of --check-levels, the
// file of --level-info) is taken wherever it stands.
#include "platform/engine.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace app {

enum class Mode : unsigned {
    Window = 1,       // the game, the gallery or a screenshot in a window
    Headless = 2,     // --headless: a script played without a window
    Autoplay = 4,     // --autoplay: the bot
    CheckLevels = 8,  // --check-levels [DIR]
    LevelInfo = 16,   // --level-info FILE
    Save = 32,        // --export-save FILE / --import-save FILE
};

// Everything the command line can say; what a mode does not read keeps its default.
struct Arguments {
    Mode mode = Mode::Window;
    std::vector<std::string> positionals;
    std::set<std::string> given;  // the options on the line
    bool has(const std::string& option) const { return given.count(option) != 0; }

    // What every engine of the run starts from: --seed, --levels, --store, --window, --fps, --clock.
    // storePath stays ":memory:" unless --store names one.
    platform::EngineConfig engine;

    int level = 0;
    int edit = 0;
    std::string script, report, screenshot;
    int frames = 60;
    bool settle = true;
    bool gallery = false, fullscreen = false, noSound = false, designer = false;
    bool verbose = false;  // the development log on stderr; a player's start prints nothing
    std::string renderer;
    bool safeArea = false;
    float insets[4] = {0, 0, 0, 0};  // pixels cut from the top, bottom, left and right

    // The bot.
    bool all = false, boosts = false, tune = false, strongPlayer = true;
    int games = 1, jobs = 0, rounds = 4;  // jobs 0: every core the process may use
    std::uint64_t heldOut = 0;            // --held-out: seeds the table is judged on beside the tuning
    std::string record, markdown;

    bool strict = false;  // --check-levels: warnings fail too
    std::string exportSave, importSave;
};

constexpr int kBadUsage = 2;

// Reads argv, or ends the program with status 2 (status 0 after printing the usage for --help).
Arguments parseArguments(int argc, char** argv);

// The usage text of --help.
const char* usageText();

} // namespace app
