#pragma once
// The level tools of the command line, on a headless engine, reading files with the game's own
// level reader so that what passes here is exactly what the game accepts.
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class Random;
}

namespace app {

struct LevelProblem {
    int line;  // 1 for a problem of the whole file (a line that is missing)
    std::string reason;
    // Taken by the reader and playable, but plainly not what the designer meant; fails the
    // check only with --strict.
    bool warning = false;
};

// Everything wrong with one level file: first what stops the game's reader, else every breach of
// the rules our level files keep (11 columns, codes 0-35, rows Rounded boards can hold, a TARGET the
// board can reach, rising stars, a palette to draw from), then the design faults as warnings:
// bubbles hanging from nothing at the start, goal items no shot can ever free, a COLOR LIMIT that
// disagrees with the board's colours.
std::vector<LevelProblem> checkLevelText(std::string_view text, platform::Random& random);

struct Arguments;

// `--check-levels [DIR]`: every DIR/*.txt, each problem as
// "file:line: reason" on stdout ("file:line: warning: reason" for warnings); 1 if there was an
// error, or a warning with --strict, else a one-line summary and 0.
// Honours --levels DIR (the default folder) and --seed N.
int checkLevelsCommand(const Arguments& arguments);

// `--level-info FILE`: the level record the game reads from FILE, as JSON on stdout; 1 with
// "file:line: reason" on stderr if the game could not read it.
int levelInfoCommand(const Arguments& arguments);

} // namespace app
