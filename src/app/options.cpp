/*
 * Turns the text of command-line options into checked values, and looks levels up before a run
 * starts. The value readers parse into locals, test them, then return or call refuseOption, which
 * exits the process, so the code after a refusal can rely on a good value. Whole numbers go
 * through wholeNumber, and refused values are escaped by printable. The level checks build
 * short-lived headless engines on a copy of the configuration with a store in memory.
 * playScriptCommand calls requireLevel before levelProblem, so a missing level is refused as a bad
 * option and an unplayable one gets a reason.
 */
#include "app/options.h"

#include "level/levelReader.h"
#include "platform/clock.h"
#include "platform/engine.h"

#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <system_error>

namespace app {

namespace {

// What a terminal can show safely, on one short line.
std::string printable(const std::string& value) {
    // Counts input bytes, not output: each escaped byte takes four characters, so the result can
    // reach 960 plus the dots.
    constexpr std::size_t kShown = 240;
    std::string out;
    for (std::size_t i = 0; i < value.size() && i < kShown; ++i) {
        // Unsigned, so that a byte such as 0xe9 prints as \xe9 and is not sign-extended to a
        // negative int.
        const auto c = static_cast<unsigned char>(value[i]);
        if (c >= 0x20 && c < 0x7f) {
            out += char(c);
        } else {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02x", c);
            out += buf;
        }
    }
    if (value.size() > kShown) out += "...";
    return out;
}

// from_chars skips no spaces and reports overflow of T as an error. The test at == end rejects
// leftovers: "12x" stops at the x.
template <typename T> bool wholeNumber(const std::string& text, T& value) {
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, value);
    return !text.empty() && error == std::errc() && at == end;
}

} // namespace

// The reason is printed as given, so callers escape any path they put in it.
void refuseOption(const char* option, const std::string& value, const std::string& reason) {
    std::fprintf(stderr, "%s '%s': %s\n", option, printable(value).c_str(), reason.c_str());
    std::exit(kBadOption);
}

void unknownOption(const char* option) {
    std::fprintf(stderr, "unknown option '%s' (bubbles --help lists them)\n", printable(option).c_str());
    std::exit(kBadOption);
}

// Parsed as long long so that 5000000000 reaches the range test; the bounds are ints, so the final
// cast loses nothing.
int intValue(const char* option, const std::string& text, int min, int max) {
    long long value = 0;
    if (!wholeNumber(text, value) || value < min || value > max)
        refuseOption(option, text, "wants a whole number from " + std::to_string(min) + " to " + std::to_string(max));
    return static_cast<int>(value);
}

// 60 gives 1/60, about 0.0167 s; the lower bound also rules out dividing by zero.
float frameTimeValue(const char* option, const std::string& text) { return 1.0f / float(intValue(option, text, 10, 240)); }

platform::DateTime clockValue(const char* option, const std::string& text) {
    const std::optional<platform::DateTime> at = platform::DateTime::fromText(text);
    if (!at) refuseOption(option, text, "wants a date and time \"YYYY-MM-DD HH:MM:SS\", as in \"2026-12-24 08:30:00\"");
    return *at;
}

std::uint64_t seedValue(const char* option, const std::string& text) {
    std::uint64_t value = 0;
    if (!wholeNumber(text, value)) refuseOption(option, text, "wants a whole number from 0 to 18446744073709551615");
    return value;
}

void sizeValue(const char* option, const std::string& text, int& width, int& height) {
    constexpr int kLargest = 10000;
    // Splits at the first x: "540x960x2" leaves "960x2" for the height, which wholeNumber rejects.
    const std::size_t x = text.find('x');
    int w = 0, h = 0;
    if (x == std::string::npos || !wholeNumber(text.substr(0, x), w) || !wholeNumber(text.substr(x + 1), h) || w < 1 ||
        h < 1 || w > kLargest || h > kLargest)
        refuseOption(option, text, "wants WxH, as in 540x960");
    width = w;
    height = h;
}

void insetsValue(const char* option, const std::string& text, float (&insets)[4]) {
    float t[4] = {0, 0, 0, 0};
    // Catches trailing text: "88,34,0,0px" converts five items instead of four and is refused. A
    // NaN inset fails both comparisons below.
    char tail = 0;
    if (std::sscanf(text.c_str(), "%f,%f,%f,%f%c", &t[0], &t[1], &t[2], &t[3], &tail) != 4 ||
        !std::all_of(t, t + 4, [](float inset) { return inset >= 0 && inset <= 10000; }))
        refuseOption(option, text, "wants T,B,L,R in pixels, as in 88,34,0,0");
    std::copy(t, t + 4, insets);
}

std::string outputValue(const char* option, const std::string& text) {
    namespace fs = std::filesystem;
    const fs::path path(text);
    // A bare file name has an empty parent path, which stands for the current folder.
    const fs::path folder = path.parent_path().empty() ? fs::path(".") : path.parent_path();
    std::error_code ec;
    if (text.empty()) refuseOption(option, text, "wants a file name");
    if (fs::is_directory(path, ec)) refuseOption(option, text, "is a folder, not a file");
    // Opening a FIFO for writing waits for a reader that may never come, and a device or socket
    // is no place for a report: only a regular file (or none yet) is written.
    if (const fs::file_status st = fs::status(path, ec); fs::exists(st) && !fs::is_regular_file(st))
        refuseOption(option, text, "is not a regular file");
    if (!fs::is_directory(folder, ec)) refuseOption(option, text, "no folder " + printable(folder.string()) + " to write it in");
    // An existing file needs write permission itself; a new one needs write and search permission
    // on its folder.
    const bool exists = fs::exists(path, ec);
    if (exists ? ::access(text.c_str(), W_OK) != 0 : ::access(folder.c_str(), W_OK | X_OK) != 0)
        refuseOption(option, text, "cannot be written");
    return text;
}

std::string folderValue(const char* option, const std::string& text) {
    std::error_code ec;
    if (!std::filesystem::is_directory(text, ec)) refuseOption(option, text, "no such folder");
    return text;
}

namespace {
// A level is there when its text can be read or a file stands in its place: one that cannot be
// read (a FIFO, a folder, a huge file) is reported by the reader with its reason, not as missing.
bool levelPresent(platform::Resources& resources, int level) {
    if (loadLevelText(resources, level)) return true;
    std::error_code error;
    // symlink_status does not follow links, so a dangling link counts as present.
    return std::filesystem::symlink_status(resources.pathOf("Levels/" + std::to_string(level)), error).type() !=
           std::filesystem::file_type::not_found && !error;
}
} // namespace

// Stops at the first gap: levels 1, 2 and 4 give 2.
int levelCount(platform::Engine& engine) {
    int n = 0;
    while (n < std::numeric_limits<int>::max() && levelPresent(engine.resources(), n + 1)) ++n;
    return n;
}

std::string levelProblem(const platform::EngineConfig& config, int level) {
    platform::EngineConfig quiet = config;
    quiet.headless = true;
    quiet.storePath = ":memory:";
    platform::Engine probe(quiet);
    probe.setLogQuiet(true);
    LevelLoader loader(probe);
    if (loader.LoadDataFromLocal(level)) return {};
    // The last log line is taken as the loader's reason, with a general message when nothing was
    // logged.
    return probe.logLines().empty() ? "level " + std::to_string(level) + " cannot be read" : probe.logLines().back();
}

void requireLevel(const platform::EngineConfig& config, int level) {
    platform::EngineConfig probe = config;
    probe.headless = true;
    probe.storePath = ":memory:";
    platform::Engine engine(probe);
    if (levelPresent(engine.resources(), level)) return;
    // Counted only for the message. The check above looks at the one level asked for, so level 4
    // passes even when level 3 is absent.
    const int count = levelCount(engine);
    const std::string folder = engine.resources().levelsDir();
    refuseOption("--level", std::to_string(level),
                 count ? "no such level (" + printable(folder) + " holds levels 1 to " + std::to_string(count) + ")"
                       : "no such level (" + printable(folder) + " holds no level 1)");
}

} // namespace app
