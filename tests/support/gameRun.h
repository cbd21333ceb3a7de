#pragma once
// The built game binary run as a player or a designer runs it: its exit code and what it printed.
#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace testsupport {

struct GameRun {
    int exitCode;
    std::string output;
    bool hasLine(const std::string& start) const {
        std::size_t at = 0;
        while (at < output.size()) {
            const std::size_t end = output.find('\n', at);
            if (output.compare(at, start.size(), start) == 0) return true;
            if (end == std::string::npos) break;
            at = end + 1;
        }
        return false;
    }
};

// `arguments` go through the shell as they stand; stderr joins the output when `withErrors`.
inline GameRun runGame(const std::string& arguments, bool withErrors = false) {
    const std::string command = std::string("'") + BUBBLES_BINARY + "' " + arguments + (withErrors ? " 2>&1" : " 2>/dev/null");
    GameRun run{-1, {}};
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) run.output.append(buffer, n);
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

} // namespace testsupport
