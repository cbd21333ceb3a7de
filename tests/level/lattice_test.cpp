// The lattice's neighbour rule, which the level check, the bot and the editor step by and the
// board builder lays cells out by.
#include "level/lattice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using lattice::Cell;

std::vector<Cell> sorted(std::vector<Cell> cells) {
    std::sort(cells.begin(), cells.end(), [](Cell a, Cell b) { return a.row != b.row ? a.row < b.row : a.col < b.col; });
    return cells;
}

} // namespace

TEST(Lattice, NeighboursFollowTheRowParityAndStopAtTheBoardsEdges) {
    constexpr int kRows = 71, kColumns = 11;
    struct Case {
        Cell at;
        std::vector<Cell> expected;  // on the board only
    };
    const Case cases[] = {
        // An even row touches the pair to the left above and below, an odd row the pair to the right.
        {{2, 5}, {{1, 4}, {1, 5}, {2, 4}, {2, 6}, {3, 4}, {3, 5}}},
        {{3, 5}, {{2, 5}, {2, 6}, {3, 4}, {3, 6}, {4, 5}, {4, 6}}},
        // Corners of the top row: nothing above, and the even row's left pair runs off the left edge.
        {{0, 0}, {{0, 1}, {1, 0}}},
        {{0, 10}, {{0, 9}, {1, 9}, {1, 10}}},
        // An odd row's last cell leans past the right edge; its first keeps both cells below.
        {{1, 10}, {{0, 10}, {1, 9}, {2, 10}}},
        {{1, 0}, {{0, 0}, {0, 1}, {1, 1}, {2, 0}, {2, 1}}},
        // The bottom row: nothing below.
        {{70, 0}, {{69, 0}, {70, 1}}},
        {{70, 10}, {{69, 9}, {69, 10}, {70, 9}}},
    };
    for (const Case& c : cases) {
        std::vector<Cell> found;
        lattice::eachNeighbourOn(kRows, kColumns, c.at.row, c.at.col, [&](int r, int col) { found.push_back({r, col}); });
        EXPECT_EQ(sorted(found), sorted(c.expected)) << "cell " << c.at.row << "," << c.at.col;
    }
}

TEST(Lattice, TouchingIsMutual) {
    // A group found from either end is the same group only if every neighbour lists the cell back.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 11; ++c)
            for (const Cell n : lattice::neighbours(r, c)) {
                const auto back = lattice::neighbours(n.row, n.col);
                EXPECT_NE(std::find(back.begin(), back.end(), Cell{r, c}), back.end())
                    << r << "," << c << " -> " << n.row << "," << n.col;
            }
}
