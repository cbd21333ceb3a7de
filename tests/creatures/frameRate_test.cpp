// The game plays the same at any frame rate: the rules run on the physics step and its clock, and
// the creatures' own random draws leave the game's sequence alone. Each game runs in a process of
// its own through the command line, as class-wide values carry over between games. The script
// runner lets go of every shot on the same step at 30, 60 and 120 frames a second.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

// From the first moment: the board still scrolling in, a swap, and a pause past the seventh second,
// when the bugs leave their perches to wander over the field.
constexpr const char* kScript = "shoot -30\nshoot 20\nswap\nshoot -10\nshoot 40\nshoot 5\nwait 8\nshoot -45\n"
                                "shoot 15\nshoot -20\nshoot 30\nshoot -5\n";

std::string playAt(const std::string& script, int level, int fps) {
    const std::string command = std::string(BUBBLES_BINARY) + " --headless --level " + std::to_string(level) +
                                " --script " + script + " --fps " + std::to_string(fps) + " 2>/dev/null";
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, p)) > 0;) out.append(buffer, n);
        EXPECT_EQ(pclose(p), 0) << command;
    }
    return out;
}

// The report up to its list of shots: status, score, stars, moves, goals, launcher and every board cell.
std::string finalState(const std::string& report) { return report.substr(0, report.find("\"shots\"")); }

// Every level has its two bugs and the pots; the table picks the modes and what lives on the board.
struct Played {
    int level;
    const char* what;
};
struct FrameRate : ::testing::TestWithParam<Played> {};

TEST_P(FrameRate, TheSameScriptEndsOnTheSameBoardAndScoreAt30And60And120FramesASecond) {
    const std::string script = "frameRate_" + std::to_string(GetParam().level) + "_" + std::to_string(getpid()) + ".txt";
    std::ofstream(script) << kScript;
    const std::string at60 = finalState(playAt(script, GetParam().level, 60));
    ASSERT_NE(at60.find("\"board\""), std::string::npos);
    for (int fps : {30, 120}) EXPECT_EQ(finalState(playAt(script, GetParam().level, fps)), at60) << fps << " frames a second";
    std::remove(script.c_str());
}

INSTANTIATE_TEST_SUITE_P(Levels, FrameRate,
                         ::testing::Values(Played{1, "Vertical, won: the left moves are thrown"},
                                           Played{4, "Vertical, won"}, Played{21, "Vertical: chains and spiders"},
                                           Played{26, "Vertical: +3, fire and thunder"}, Played{5, "Rounded"},
                                           Played{10, "Rounded: +3"}, Played{20, "Rounded: stones and fire, lost"},
                                           Played{25, "Rounded: spiders"}, Played{8, "Animals, lost"},
                                           Played{13, "Animals: a large panda"}, Played{18, "Animals: spiders"},
                                           Played{12, "Key"}, Played{17, "Key: stones"}),
                         [](const ::testing::TestParamInfo<Played>& p) { return "Level" + std::to_string(p.param.level); });

TEST(FrameRate, AnFpsOutsideTenTo240IsRefused) {
    for (const char* fps : {"0", "9", "241", "sixty"}) {
        const std::string command = std::string(BUBBLES_BINARY) + " --headless --level 1 --script x --fps " + fps + " 2>/dev/null";
        EXPECT_NE(std::system(command.c_str()), 0) << fps;
    }
}

} // namespace
