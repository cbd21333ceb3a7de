#pragma once
// The built game binary run as a shell command, as level designers and scripts run it.
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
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

enum class Capture { Out, OutAndErrors, Errors };

// `arguments` go through the shell as they stand; `environment` ("A=1 B=2") is set for the run.
inline GameRun runGame(const std::string& arguments, Capture capture = Capture::Out,
                       const std::string& environment = "") {
    const char* redirect = capture == Capture::Out ? " 2>/dev/null" : capture == Capture::Errors ? " 2>&1 >/dev/null" : " 2>&1";
    // A run that should have stopped at once must not hang the suite by opening a window for play.
    const std::string command = "env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy " + environment + " timeout 120 '" +
                                BUBBLES_BINARY + "' " + arguments + redirect;
    GameRun run{-1, {}};
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) run.output.append(buffer, n);
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// A fresh folder per test, named after it and the process (two builds may run the suite at once),
// removed afterwards.
struct TempFolder : ::testing::Test {
    std::filesystem::path dir;
    void SetUp() override {
        dir = std::filesystem::path(::testing::TempDir()) /
              ("bubbles_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
               std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string path(const std::string& name) const { return (dir / name).string(); }
    std::string write(const std::string& name, const std::string& text) const {
        std::ofstream(dir / name, std::ios::binary) << text;
        return path(name);
    }
};

} // namespace testsupport
