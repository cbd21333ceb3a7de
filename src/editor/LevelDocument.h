#pragma once
// The level being edited, as its file holds it: the six header lines and the rows of cell codes.
// Writing gives the file back in the shipped layout, so a level opened and saved unchanged keeps
// its bytes.
#include "level/LevelData.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class Random;
}

namespace editor {

using Row = std::array<int, LevelData::kColumns>;

struct LevelDocument {
    ModeGame mode = ModeGame::Vertical;
    int columns = LevelData::kColumns;  // the SIZE line's first value
    int sizeRows = 0;                   // its second; follows the rows while they agree
    int limitType = 0;
    int moves = 30;
    int colorLimit = 3;
    std::array<int, 3> stars{1000, 2000, 3000};
    int target = 1;
    // As many rows as the file lists; painting below the last one adds empty rows up to it.
    std::vector<Row> rows;

    bool operator==(const LevelDocument&) const = default;

    // A fresh level: a Vertical board with a few rows of three colours, ready to be painted over.
    static LevelDocument blank();
    // The level file's text read with the game's reader; nothing, with `error` as "line: reason",
    // when the reader stops on it.
    static std::optional<LevelDocument> parse(std::string_view text, platform::Random& random, std::string* error);
    std::string text() const;

    int rowCount() const { return static_cast<int>(rows.size()); }
    // 0 for a cell outside the rows.
    int at(int row, int col) const;
    // Sets one cell, adding empty rows down to it. False when nothing changed.
    bool set(int row, int col, int code);
    // Paints `code` over the cell's group: the joined cells of the same code (as the board's six
    // neighbours touch). False when nothing changed.
    bool fill(int row, int col, int code);
    // An empty row before `row` (the rows below move down); at most 70 rows.
    bool insertRow(int row);
    bool deleteRow(int row);

    // The line of the text that holds row `row`, and the row a line holds (-1 for a header line).
    int lineOfRow(int row) const { return kHeaderLines + row + 1; }
    int rowOfLine(int line) const;
    static constexpr int kHeaderLines = 6;

    // What TARGET the board offers: its goal items as play counts them (isGoalCell), the level
    // check's count too.
    int goalsOnBoard() const;
};

// Undo and redo over whole documents: a level is small, so every step keeps a copy.
class EditHistory {
public:
    // Before an edit: the document as it stands, the state an undo goes back to.
    void record(const LevelDocument& before);
    bool undo(LevelDocument& doc);
    bool redo(LevelDocument& doc);
    bool canUndo() const { return !m_undo.empty(); }
    bool canRedo() const { return !m_redo.empty(); }
    void clear();

private:
    static constexpr std::size_t kSteps = 200;
    std::vector<LevelDocument> m_undo, m_redo;
};

} // namespace editor
