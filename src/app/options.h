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

} // namespace app
