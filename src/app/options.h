#pragma once
// Reading option values. Every value is checked where it is read: a bad one ends the program with
// one line on stderr naming the option, the value and what it wants, and status 2, before any
// window opens or any work starts.
#include <cstdint>
#include <string>

namespace platform {
struct DateTime;
class Engine;
struct EngineConfig;
}

namespace app {

constexpr int kBadOption = 2;

// Ends the program: "OPTION VALUE: REASON" (the value escaped) on stderr, status 2.
[[noreturn]] void refuseOption(const char* option, const std::string& value, const std::string& reason);

[[noreturn]] void unknownOption(const char* option);

// The checks of option values, on the text given for `option`: each returns the value or refuses it.
// A whole decimal number from min to max: no sign but '-', no spaces, nothing after it.
int intValue(const char* option, const std::string& text, int min, int max);
std::uint64_t seedValue(const char* option, const std::string& text);
// WxH, both from 1 to 10000.
void sizeValue(const char* option, const std::string& text, int& width, int& height);
// A file to write: refused when its folder does not exist, it names a folder or anything else
// that is not a regular file (a FIFO would hang the run), or it cannot be written. Nothing is
// created here.
std::string outputValue(const char* option, const std::string& text);
// A folder that exists.
std::string folderValue(const char* option, const std::string& text);
// "YYYY-MM-DD HH:MM:SS", a real local date and time.
platform::DateTime clockValue(const char* option, const std::string& text);
// Frames a second from 10 to 240, as the length of one frame in seconds.
float frameTimeValue(const char* option, const std::string& text);
// T,B,L,R in pixels, each from 0 to 10000.
void insetsValue(const char* option, const std::string& text, float (&insets)[4]);

// The numbered level files that `engine` reads: the length of the run 1, 2, 3 ... that exists.
int levelCount(platform::Engine& engine);
// Refuses `--level N` when the level folder of `config` has no level N. Asked before the engine
// that plays is made, so a refused run opens no store.
void requireLevel(const platform::EngineConfig& config, int level);
// "FILE:LINE: reason" when level N cannot be played (missing, unreadable, malformed), else "":
// a game on it would only end with no word of why. Read with a store in memory.
std::string levelProblem(const platform::EngineConfig& config, int level);

} // namespace app
