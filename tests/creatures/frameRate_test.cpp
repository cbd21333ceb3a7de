// The game plays the same at any frame rate: the rules run on frame time and physics on its fixed
// step, and the creatures' own random draws leave the game's sequence alone. Each game runs in a
// process of its own through the command line, as class-wide values carry over between games.
// The final state is compared, not the score after each shot: bubbles let go by the sweep start
// falling on the first frame after their moment, so a wandering bug may be grazed a step apart.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

// A settled board first: while it still scrolls in, a pointer sampled a frame earlier or later
// aims at a board standing a little higher or lower.
constexpr const char* kScript = "wait 3\nshoot -30\nshoot 20\nshoot -10\nshoot 40\nshoot 5\nshoot -45\nshoot 15\n"
                                "shoot -20\nwait 8\nshoot 30\n";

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

// The report up to its list of shots: status, score, moves, goals, launcher and every board cell.
std::string finalState(const std::string& report) { return report.substr(0, report.find("\"shots\"")); }

TEST(FrameRate, TheSameScriptEndsOnTheSameBoardAndScoreAt30And60And120FramesASecond) {
    const std::string script = "frameRate_" + std::to_string(getpid()) + ".txt";
    std::ofstream(script) << kScript;
    // Boards with chains and stones, a panda level (rescued creatures, idling pandas) and a lost game.
    for (int level : {5, 8, 12, 13}) {
        SCOPED_TRACE(level);
        const std::string at60 = finalState(playAt(script, level, 60));
        ASSERT_NE(at60.find("\"board\""), std::string::npos);
        for (int fps : {30, 120}) EXPECT_EQ(finalState(playAt(script, level, fps)), at60) << fps << " frames a second";
    }
    std::remove(script.c_str());
}

TEST(FrameRate, AnFpsOutsideTenTo240IsRefused) {
    for (const char* fps : {"0", "9", "241", "sixty"}) {
        const std::string command = std::string(BUBBLES_BINARY) + " --headless --level 1 --script x --fps " + fps + " 2>/dev/null";
        EXPECT_NE(std::system(command.c_str()), 0) << fps;
    }
}

} // namespace
