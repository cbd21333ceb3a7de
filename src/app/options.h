#pragma once
// Reading option values. Every value is checked where it is read: a bad one ends the program with
// one line on stderr naming the option, the value and what it wants, and status 2, before any
// window opens or any work starts.
#include <array>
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

// The value after option argv[i] (and i moves past it); a missing value is refused.
const char* optionValue(int argc, char** argv, int& i);
// A whole decimal number from min to max: no sign but '-', no spaces, nothing after it.
int intOption(int argc, char** argv, int& i, int min, int max);
std::uint64_t seedOption(int argc, char** argv, int& i);
// WxH, both from 1 to 10000.
void sizeOption(int argc, char** argv, int& i, int& width, int& height);
// --safe-area T,B,L,R: pixels cut from the top, bottom, left and right, each from 0 to 10000.
std::array<float, 4> safeAreaOption(int argc, char** argv, int& i);
// A file to write: refused when its folder does not exist, it names a folder, or it cannot be
// written. Nothing is created here.
std::string outputOption(int argc, char** argv, int& i);
// A folder that exists.
std::string folderOption(int argc, char** argv, int& i);

// The numbered level files that `engine` reads: the length of the run 1, 2, 3 ... that exists.
int levelCount(platform::Engine& engine);
// Refuses `--level N` when the level folder of `config` has no level N. Asked before the engine
// that plays is made, so a refused run opens no store.
void requireLevel(const platform::EngineConfig& config, int level);

// "YYYY-MM-DD HH:MM:SS", a real local date and time.
platform::DateTime clockOption(int argc, char** argv, int& i);

// Frames a second from 10 to 240, as the length of one frame in seconds.
float frameTimeOption(int argc, char** argv, int& i);

} // namespace app
