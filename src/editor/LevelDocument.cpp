/*
 * Turns level text into an editable document and back, and makes the edits the editor's tools ask
 * for. parse() runs the game's own reader and copies its result, part of which the reader leaves
 * in LevelData's shared fields; text() writes the same values out again. Cell edits go through
 * set(), which grows the rows when needed, and fill() is built on it. EditHistory keeps whole
 * documents on two stacks and moves one across for each undo or redo.
 */
#include "editor/LevelDocument.h"

#include "level/lattice.h"
#include "level/levelReader.h"

#include <algorithm>

namespace editor {

namespace {

bool inBoard(int row, int col) { return row >= 0 && row < LevelData::kRows && col >= 0 && col < LevelData::kColumns; }

} // namespace

LevelDocument LevelDocument::blank() {
    LevelDocument d;
    constexpr int kRows = 6;
    constexpr int kColours[] = {1, 3, 5};
    for (int r = 0; r < kRows; ++r) {
        Row row{};
        // Colours come in blocks two columns wide and two rows high, shifting by one block every
        // two rows: row 0 starts 1 1 3 3 5 5, row 2 starts 3 3 5 5 1 1.
        for (int c = 0; c < LevelData::kColumns; ++c) row[std::size_t(c)] = kColours[(c / 2 + r / 2) % 3];
        // The last cell of an odd row lies beyond the board's right wall: the shipped levels leave it empty.
        if (lattice::shiftedRight(r)) row.back() = 0;
        d.rows.push_back(row);
    }
    d.sizeRows = kRows;
    d.target = d.goalsOnBoard();
    return d;
}

std::optional<LevelDocument> LevelDocument::parse(std::string_view text, platform::Random& random, std::string* error) {
    const LevelReadResult r = ProcessGameDataFromString(text, random);
    if (!r.ok) {
        if (error) *error = std::to_string(r.error.line) + ": " + r.error.reason;
        return std::nullopt;
    }
    LevelDocument d;
    // Mode, moves, colours and stars are read from LevelData, where the reader call above has just
    // put them, so they must be copied before another level is read.
    d.mode = LevelData::mode;
    d.columns = r.maxCols ? r.maxCols : LevelData::kColumns;
    d.sizeRows = r.maxRows;
    d.limitType = static_cast<int>(r.limitType);
    d.moves = static_cast<int>(LevelData::limitAmount);
    d.colorLimit = LevelData::colors;
    d.stars = {LevelData::star1, LevelData::star2, LevelData::star3};
    d.target = r.TotalTargets;
    for (const LevelRow& line : r.rows) {
        Row row{};
        // Codes beyond the board's width are dropped, and a short line is filled up with zeros.
        for (std::size_t k = 0; k < line.codes.size() && k < row.size(); ++k) row[k] = line.codes[k];
        d.rows.push_back(row);
    }
    return d;
}

std::string LevelDocument::text() const {
    std::string out;
    out += "MODE " + std::to_string(static_cast<int>(mode)) + "\n";
    out += "SIZE " + std::to_string(columns) + "/" + std::to_string(sizeRows) + "\n";
    out += "LIMIT " + std::to_string(limitType) + "/" + std::to_string(moves) + "\n";
    out += "COLOR LIMIT " + std::to_string(colorLimit) + "\n";
    out += "STARS " + std::to_string(stars[0]) + "/" + std::to_string(stars[1]) + "/" + std::to_string(stars[2]) + "\n";
    out += "TARGET " + std::to_string(target) + "\n";
    for (const Row& row : rows) {
        for (std::size_t c = 0; c < row.size(); ++c) {
            if (c) out += ' ';
            out += std::to_string(row[c]);
        }
        out += "\n";
    }
    return out;
}

int LevelDocument::at(int row, int col) const {
    if (row < 0 || row >= rowCount() || col < 0 || col >= LevelData::kColumns) return 0;
    return rows[std::size_t(row)][std::size_t(col)];
}

bool LevelDocument::set(int row, int col, int code) {
    // Comparing before growing means that erasing below the last row adds no rows, since at()
    // gives 0 there.
    if (!inBoard(row, col) || at(row, col) == code) return false;
    // Must be taken before the rows change: a SIZE that already differs from the row count is left
    // as the file had it.
    const bool sizeFollows = sizeRows == rowCount();
    while (rowCount() <= row) rows.push_back(Row{});
    if (sizeFollows) sizeRows = rowCount();
    rows[std::size_t(row)][std::size_t(col)] = code;
    return true;
}

bool LevelDocument::fill(int row, int col, int code) {
    if (!inBoard(row, col)) return false;
    const int from = at(row, col);
    if (from == code) return false;
    std::vector<std::pair<int, int>> group{{row, col}};
    std::vector<std::vector<bool>> seen(LevelData::kRows, std::vector<bool>(LevelData::kColumns));
    seen[std::size_t(row)][std::size_t(col)] = true;
    // The group grows while it is walked, so it is indexed: push_back may move the vector's
    // storage and break an iterator.
    for (std::size_t i = 0; i < group.size(); ++i)
        lattice::eachNeighbour(group[i].first, group[i].second, [&](int r, int c) {
            // An empty group stays within the rows the file lists, or it would flood the whole board.
            if (!inBoard(r, c) || seen[std::size_t(r)][std::size_t(c)] || at(r, c) != from) return;
            // With 6 rows and a start in row 8 the limit is max(6, 9) = 9, so the fill can reach
            // rows 0 to 8.
            if (from == 0 && r >= std::max(rowCount(), row + 1)) return;
            seen[std::size_t(r)][std::size_t(c)] = true;
            group.push_back({r, c});
        });
    for (const auto& [r, c] : group) set(r, c, code);
    return true;
}

bool LevelDocument::insertRow(int row) {
    // A row equal to rowCount() is allowed and appends at the end.
    if (row < 0 || row > rowCount() || rowCount() >= LevelData::kRows) return false;
    const bool sizeFollows = sizeRows == rowCount();
    rows.insert(rows.begin() + row, Row{});
    if (sizeFollows) sizeRows = rowCount();
    return true;
}

bool LevelDocument::deleteRow(int row) {
    if (row < 0 || row >= rowCount()) return false;
    const bool sizeFollows = sizeRows == rowCount();
    rows.erase(rows.begin() + row);
    if (sizeFollows) sizeRows = rowCount();
    return true;
}

int LevelDocument::rowOfLine(int line) const {
    const int row = line - kHeaderLines - 1;
    return row >= 0 && row < rowCount() ? row : -1;
}

int LevelDocument::goalsOnBoard() const {
    int goals = 0;
    for (int r = 0; r < rowCount(); ++r)
        for (int code : rows[std::size_t(r)]) goals += isGoalCell(code, r, mode);
    return goals;
}

void EditHistory::record(const LevelDocument& before) {
    m_undo.push_back(before);
    // The oldest step falls off. As a new edit also clears the redo stack, and undo and redo only
    // move a document across, the two stacks together never exceed kSteps.
    if (m_undo.size() > kSteps) m_undo.erase(m_undo.begin());
    m_redo.clear();
}

bool EditHistory::undo(LevelDocument& doc) {
    if (m_undo.empty()) return false;
    m_redo.push_back(doc);
    doc = m_undo.back();
    m_undo.pop_back();
    return true;
}

bool EditHistory::redo(LevelDocument& doc) {
    if (m_redo.empty()) return false;
    m_undo.push_back(doc);
    doc = m_redo.back();
    m_redo.pop_back();
    return true;
}

void EditHistory::clear() {
    m_undo.clear();
    m_redo.clear();
}

} // namespace editor
