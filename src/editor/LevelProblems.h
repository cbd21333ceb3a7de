#pragma once
// The level check's errors and warnings on a document, placed where the editor shows them: on the
// cells a problem names, on a whole row, or on a header field.
#include "editor/LevelDocument.h"

#include <string>
#include <vector>

namespace editor {

enum class Field : int { None = -1, Mode = 0, Size = 1, Moves = 2, Colours = 3, Stars = 4, Target = 5 };

struct Problem {
    std::string message;  // the check's reason, prefixed with where it is ("row 3: ...")
    bool warning = false;
    int row = -1;              // a board row, or -1
    std::vector<int> columns;  // the cells of that row it names; empty: the whole row
    Field field = Field::None;
};

// Checks the document's text as `--check-levels` checks a file.
std::vector<Problem> checkDocument(const LevelDocument& doc, platform::Random& random);
bool hasErrors(const std::vector<Problem>& problems);

} // namespace editor
