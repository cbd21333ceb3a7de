#pragma once
// The level check: what the command line's --check-levels, --level-info and the editor judge a
// level file by, with the game's own level reader, so that what passes is exactly what the game
// accepts.
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class Random;
}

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
// disagrees with the board's colours. Leaves the level record as the file sets it.
std::vector<LevelProblem> checkLevelText(std::string_view text, platform::Random& random);

// The fields a file leaves out keep what the level before set: start each file from a fresh
// record so a file is judged on its own.
void resetLevelRecord();
