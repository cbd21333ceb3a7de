#pragma once
// Building boards for rule tests: level rows from cell codes, and the bubble in a lattice cell.
#include "bubble/ball.h"
#include "level/Grid.h"
#include "level/creatorBall.h"

#include <string>
#include <vector>

namespace testsupport {

// One level row of 11 cells; missing cells are empty.
inline std::string row(std::vector<int> codes) {
    codes.resize(11, 0);
    std::string r;
    for (std::size_t c = 0; c < codes.size(); ++c) r += std::to_string(codes[c]) + (c + 1 < codes.size() ? " " : "\n");
    return r;
}

// The bubble resting in a lattice cell, or nullptr.
inline ball* bubbleAt(int latticeRow, int col) {
    if (!creatorBall::Instance) return nullptr;
    Grid* g = creatorBall::Instance->matrixGrid[std::size_t(latticeRow)][std::size_t(col)].get();
    return g ? g->busy.get() : nullptr;
}

} // namespace testsupport
