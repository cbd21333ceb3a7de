/*
 * Turns the command line into one Arguments record, or prints a message and ends the process. A
 * table gives each option its name, whether it takes a value, the modes that accept it and a
 * function that stores it. Parsing goes over the line in passes: look for help, split options from
 * plain arguments, settle the mode from the options as a whole, then check each option against
 * that mode and apply it. The mode has to be known before anything is applied, because the option
 * that decides it may come last.
 */
#include "app/arguments.h"

#include "app/options.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string_view>

namespace app {

namespace {

// Modes are combined with | and tested with &, so each Mode enumerator has to be a distinct
// non-zero bit.
constexpr unsigned W = unsigned(Mode::Window), H = unsigned(Mode::Headless), A = unsigned(Mode::Autoplay),
                   C = unsigned(Mode::CheckLevels), I = unsigned(Mode::LevelInfo), S = unsigned(Mode::Save);
// A new mode has to be added to this union too, or --no-sound is refused in it.
constexpr unsigned kAll = W | H | A | C | I | S;
// For numbers with no upper limit of their own, such as a level, so the range of int is the limit.
constexpr int kMost = std::numeric_limits<int>::max();

// The text after an option that takes one; `name` is the option, for the messages.
struct Value {
    const char* name;
    std::string text;
    // The option's name goes along with the text so that a refusal can say which option was wrong.
    int number(int min, int max) const { return intValue(name, text, min, max); }
    std::string output() const { return outputValue(name, text); }
    std::string folder() const { return folderValue(name, text); }
};

// One row of the option table. Parsing tests value only for null: non-null means the next argument
// belongs to this option.
struct Option {
    const char* name;
    const char* value;  // what its value is, for the usage line; none: a switch
    unsigned modes;     // where it means something
    // A plain function pointer, so the lambdas in the table cannot capture; whatever they set goes
    // through the Arguments reference.
    void (*apply)(Arguments&, const Value&);
};

// Adding an option is one line here (and a field in Arguments when it carries a value).
// Mode options name their mode (their own bit) first.
const Option kOptions[] = {
    {"--headless", nullptr, H | A | C | I, [](Arguments&, const Value&) {}},
    {"--autoplay", nullptr, A, [](Arguments&, const Value&) {}},
    {"--check-levels", nullptr, C, [](Arguments&, const Value&) {}},
    {"--level-info", nullptr, I, [](Arguments&, const Value&) {}},
    {"--export-save", "FILE", S, [](Arguments& a, const Value& v) { a.exportSave = v.output(); }},
    {"--import-save", "FILE", S, [](Arguments& a, const Value& v) { a.importSave = v.text; }},

    {"--levels", "DIR", W | H | A | C, [](Arguments& a, const Value& v) { a.engine.levelsDir = v.folder(); }},
    {"--store", "PATH", W | H | A | S, [](Arguments& a, const Value& v) { a.engine.storePath = v.text; }},
    {"--seed", "N", W | H | A | C | I, [](Arguments& a, const Value& v) { a.engine.seed = seedValue(v.name, v.text); }},
    {"--window", "WxH", W | H | A,
     [](Arguments& a, const Value& v) { sizeValue(v.name, v.text, a.engine.screenWidth, a.engine.screenHeight); }},
    {"--fps", "N", W | H, [](Arguments& a, const Value& v) { a.engine.frameTime = frameTimeValue(v.name, v.text); }},
    {"--clock", "TIME", W | H, [](Arguments& a, const Value& v) { a.engine.clockStart = clockValue(v.name, v.text); }},
    {"--safe-area", "T,B,L,R", W | H | A,
     [](Arguments& a, const Value& v) {
         // Has to run before the copy below, which passes the four numbers on in the order the
         // option lists them: top, bottom, left, right.
         insetsValue(v.name, v.text, a.insets);
         a.safeArea = true;
         a.engine.safeInsets = {a.insets[0], a.insets[1], a.insets[2], a.insets[3]};
     }},
    {"--no-sound", nullptr, kAll, [](Arguments& a, const Value&) { a.noSound = true; }},
    {"--designer", nullptr, W | H, [](Arguments& a, const Value&) { a.designer = true; }},
    {"--verbose", nullptr, W, [](Arguments& a, const Value&) { a.verbose = true; }},

    {"--level", "N", W | H | A, [](Arguments& a, const Value& v) { a.level = v.number(1, kMost); }},
    {"--edit", "N", W | H, [](Arguments& a, const Value& v) { a.edit = v.number(1, kMost); }},
    {"--script", "FILE", W | H, [](Arguments& a, const Value& v) { a.script = v.text; }},
    {"--report", "FILE", H, [](Arguments& a, const Value& v) { a.report = v.output(); }},
    {"--gallery", nullptr, W, [](Arguments& a, const Value&) { a.gallery = true; }},
    {"--screenshot", "FILE", W, [](Arguments& a, const Value& v) { a.screenshot = v.output(); }},
    {"--frames", "N", W, [](Arguments& a, const Value& v) { a.frames = v.number(1, 1000000); }},
    {"--no-settle", nullptr, W, [](Arguments& a, const Value&) { a.settle = false; }},
    {"--fullscreen", nullptr, W, [](Arguments& a, const Value&) { a.fullscreen = true; }},
    {"--renderer", "NAME", W, [](Arguments& a, const Value& v) { a.renderer = v.text; }},

    {"--all", nullptr, A, [](Arguments& a, const Value&) { a.all = true; }},
    {"--games", "K", A, [](Arguments& a, const Value& v) { a.games = v.number(1, 1000000); }},
    {"--jobs", "J", A, [](Arguments& a, const Value& v) { a.jobs = v.number(1, 1024); }},
    {"--record", "FILE", A, [](Arguments& a, const Value& v) { a.record = v.output(); }},
    {"--markdown", "FILE", A, [](Arguments& a, const Value& v) { a.markdown = v.output(); }},
    {"--boosts", nullptr, A, [](Arguments& a, const Value&) { a.boosts = true; }},
    {"--tune", nullptr, A, [](Arguments& a, const Value&) { a.tune = true; }},
    {"--rounds", "N", A, [](Arguments& a, const Value& v) { a.rounds = v.number(1, 100); }},
    {"--held-out", "SEED", A, [](Arguments& a, const Value& v) { a.heldOut = seedValue(v.name, v.text); }},
    {"--player", "strong|casual", A,
     [](Arguments& a, const Value& v) {
         // The comparison is exact, so "Strong" is refused rather than taken as casual by the line
         // below.
         if (v.text != "strong" && v.text != "casual") refuseOption(v.name, v.text, "is strong or casual");
         a.strongPlayer = v.text == "strong";
     }},

    {"--strict", nullptr, C, [](Arguments& a, const Value&) { a.strict = true; }},
};

// Matches the whole name, so neither "--lev" nor "--level=3" finds --level. The result points into
// the static table and stays valid for the whole run; null means there is no such option.
const Option* find(std::string_view name) {
    for (const Option& o : kOptions)
        if (name == o.name) return &o;
    return nullptr;
}

// Names a mode as the user would type it, for refusals. Window has no option of its own, so it
// leaves the switch for the return at the end.
const char* modeName(Mode mode) {
    switch (mode) {
    case Mode::Headless: return "--headless";
    case Mode::Autoplay: return "--autoplay";
    case Mode::CheckLevels: return "--check-levels";
    case Mode::LevelInfo: return "--level-info";
    case Mode::Save: return "--export-save and --import-save";
    case Mode::Window: break;
    }
    return "a window";
}

// Ends the process, so callers need no error path after it. The message goes to stderr, which
// keeps it out of a report or summary read from stdout.
[[noreturn]] void refuse(const std::string& line) {
    std::fprintf(stderr, "%s\n", line.c_str());
    std::exit(kBadUsage);
}

// A lone "-" and an empty string count as plain arguments; for the empty one the first test fails,
// so arg[1] is not read. "-5" counts as an option.
bool isOption(const char* arg) { return arg[0] == '-' && arg[1] != 0; }

// The mode of the line: the tool it names (one at most), else a script without a window, else the
// window. --headless beside a tool says what the tool does anyway.
Mode modeOf(const std::vector<std::pair<const Option*, std::string>>& options) {
    Mode mode = Mode::Window;
    // Null until a tool is named, then the latest tool option, for the conflict message.
    const char* first = nullptr;
    for (const auto& [option, value] : options) {
        Mode named = Mode::Window;
        if (!std::strcmp(option->name, "--autoplay")) named = Mode::Autoplay;
        else if (!std::strcmp(option->name, "--check-levels")) named = Mode::CheckLevels;
        else if (!std::strcmp(option->name, "--level-info")) named = Mode::LevelInfo;
        else if (!std::strcmp(option->name, "--export-save") || !std::strcmp(option->name, "--import-save"))
            named = Mode::Save;
        // Window stands here for "names no tool", which covers ordinary options and --headless.
        if (named == Mode::Window) continue;
        // Naming the same tool twice passes: "--autoplay --autoplay" is fine, "--autoplay
        // --level-info" is not.
        if (first && named != mode) refuse(std::string(first) + " and " + option->name + " cannot run together");
        // Export and import share one mode, so the test above lets them through together. This
        // also refuses the same one given twice.
        if (first && named == Mode::Save) refuse("--export-save and --import-save: one at a time");
        mode = named;
        first = option->name;
    }
    // Looked at only when no tool was named, so "--headless --autoplay" is Autoplay in either
    // order.
    if (mode == Mode::Window)
        for (const auto& entry : options)
            if (!std::strcmp(entry.first->name, "--headless")) mode = Mode::Headless;
    return mode;
}

} // namespace

Arguments parseArguments(int argc, char** argv) {
    // Help wins wherever it stands, before anything else is checked, even in the place of a value:
    // "--store --help" prints the usage.
    for (int i = 1; i < argc; ++i)
        if (!std::strcmp(argv[i], "--help") || !std::strcmp(argv[i], "-h")) {
            std::fputs(usageText(), stdout);
            std::exit(0);
        }
    Arguments a;
    // Kept in line order with repeats, so for an option that sets a value the last one wins:
    // "--seed 1 --seed 2" leaves 2.
    std::vector<std::pair<const Option*, std::string>> options;
    for (int i = 1; i < argc; ++i) {
        if (!isOption(argv[i])) {
            a.positionals.push_back(argv[i]);
            continue;
        }
        const Option* option = find(argv[i]);
        // This must not return, since option is null and is read just below.
        if (!option) unknownOption(argv[i]);
        std::string value;
        if (option->value) {
            if (i + 1 >= argc) refuse(std::string(argv[i]) + " needs a value");
            // The next argument is taken whatever it looks like, so negative numbers can reach the
            // value's own check. "--store --level 3" therefore makes "--level" the path and leaves
            // 3 as a plain argument, which the window refuses.
            value = argv[++i];
        }
        options.emplace_back(option, value);
    }
    a.mode = modeOf(options);
    for (const auto& [option, value] : options) {
        // Comes before apply, so an option foreign to the mode is refused for that and its value
        // is not looked at: "--autoplay --fps abc" complains of --fps, not of "abc".
        if (!(option->modes & unsigned(a.mode)))
            refuse(std::string(option->name) + " means nothing to " + modeName(a.mode) +
                   " (bubbles --help lists what each takes)");
        // Records that the option was on the line, which its field alone cannot tell when the
        // value equals the default.
        a.given.insert(option->name);
        option->apply(a, Value{option->name, value});
    }
    // Only the level tools take a plain argument: the folder to check, the file to read.
    const std::size_t most = a.mode == Mode::CheckLevels || a.mode == Mode::LevelInfo ? 1 : 0;
    // positionals[most] is the first argument too many: the second for a level tool, the first
    // elsewhere. The size test guarantees that it exists.
    if (a.positionals.size() > most)
        refuse("unexpected argument '" + a.positionals[most] + "'" +
               (most ? std::string(" (") + modeName(a.mode) + " takes one)" : ""));
    // --check-levels may go without its folder, but --level-info has nothing to read without a
    // file.
    if (a.mode == Mode::LevelInfo && a.positionals.empty()) refuse("--level-info needs a level file");
    return a;
}

// One fixed text, not built from kOptions: a new or renamed option has to be written here as well
// to show up in the help.
const char* usageText() {
    return "usage:\n"
           "  bubbles                                   the map, in a window\n"
           "  bubbles --level N                         straight into level N\n"
           "  bubbles --headless --level N --script F   play a script, print a JSON report\n"
           "                                            (--report F: the report into a file too)\n"
           "  bubbles --autoplay --level N --games K    the bot plays K games, prints a JSON summary\n"
           "                                            (--all: a table of every level; --jobs J, --player\n"
           "                                            strong|casual, --boosts, --record F, --markdown F,\n"
           "                                            --tune, --held-out SEED)\n"
           "  bubbles --check-levels [DIR] [--strict]   validate level files, exit 1 on any error\n"
           "                                            (and on design warnings with --strict)\n"
           "  bubbles --level-info F                    a level file's record as JSON\n"
           "  bubbles --screenshot F --frames N         render N frames, save a PNG\n"
           "                                            (after --script S; --no-settle: from where it stops)\n"
           "  bubbles --gallery                         every sprite with its name, every sound on a tap\n"
           "  bubbles --edit N                          the level editor on level N (a new level if it has no file)\n"
           "  bubbles --export-save F / --import-save F the player's store as plain text, and back\n"
           "common options: --levels DIR  --store PATH  --seed N  --window WxH  --fps N  --fullscreen  --no-sound\n"
           "                --designer (keys 1-4 load a boost, key 5 adds five moves; an Edit button on the map)\n"
           "                --renderer NAME (an SDL render driver: software, opengl, opengles2)\n"
           "                --verbose (a window prints its development log on stderr)\n"
           "                --clock \"YYYY-MM-DD HH:MM:SS\" (the game's clock starts there)\n"
           "                --safe-area T,B,L,R (pixels a notch or a bar takes from each edge)\n"
           "each mode takes the common options that mean something to it and refuses the rest\n";
}

} // namespace app
