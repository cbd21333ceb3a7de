#pragma once
// Small pieces of command-line reading shared by the tools.
#include <cstdio>
#include <cstdlib>

namespace app {

// The value after option argv[i] (and i moves past it); a missing value ends the program with
// status 2 and a message naming the option.
inline const char* optionValue(int argc, char** argv, int& i) {
    if (i + 1 >= argc) {
        std::fprintf(stderr, "%s needs a value\n", argv[i]);
        std::exit(2);
    }
    return argv[++i];
}

// "--fps N": the frame time of N frames a second, N from 10 to 240. False (and a message) otherwise.
inline bool frameTimeOf(const char* fps, float& frameTime) {
    char* end = nullptr;
    const long n = std::strtol(fps, &end, 10);
    if (end == fps || *end != '\0' || n < 10 || n > 240) {
        std::fprintf(stderr, "--fps wants frames a second from 10 to 240, not \"%s\"\n", fps);
        return false;
    }
    frameTime = 1.0f / float(n);
    return true;
}

} // namespace app
