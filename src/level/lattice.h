#pragma once
// The board's lattice of cells, by row and column: odd rows sit half a cell to the right of even
// ones, so a cell touches two cells in its own row and two in each row beside it. The board
// builder lays the cells out by this, and everything that reasons about the board by cell (the
// level check, the bot, the editor) steps from cell to cell by it.
#include <array>

namespace lattice {

struct Cell {
    int row = 0, col = 0;
    bool operator==(const Cell&) const = default;
};

// Odd rows sit half a cell to the right; so does every other row beyond the top (-1, -3, ...).
constexpr bool shiftedRight(int row) { return row % 2 != 0; }

// The six cells touching (row, col), on the board or beyond its edges: left, right, the two above
// (left one first), the two below.
constexpr std::array<Cell, 6> neighbours(int row, int col) {
    const int left = shiftedRight(row) ? col : col - 1;  // the left one of the touching pair above and below
    return {{{row, col - 1}, {row, col + 1}, {row - 1, left}, {row - 1, left + 1}, {row + 1, left}, {row + 1, left + 1}}};
}

// Calls f(row, col) for each of neighbours(row, col).
template <class F> constexpr void eachNeighbour(int row, int col, F&& f) {
    for (const Cell n : neighbours(row, col)) f(n.row, n.col);
}

// The same for those on a board of `rows` x `columns` only.
template <class F> constexpr void eachNeighbourOn(int rows, int columns, int row, int col, F&& f) {
    for (const Cell n : neighbours(row, col))
        if (n.row >= 0 && n.row < rows && n.col >= 0 && n.col < columns) f(n.row, n.col);
}

} // namespace lattice
