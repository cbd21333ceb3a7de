/*
 * Places the level checker's findings where the editor can show them. A finding's line number
 * decides its home: a board row if the document maps the line to one, else a header field if it
 * lies among the header lines, else neither. For a row, the cells are read out of the reason's own
 * wording, so a change to how the checker phrases columns changes which cells get marked.
 */
#include "editor/LevelProblems.h"

#include "level/levelCheck.h"
#include "level/levelReader.h"

#include <algorithm>
#include <cctype>

namespace editor {

namespace {

constexpr const char* kFieldNames[] = {"MODE", "SIZE", "LIMIT", "COLOR LIMIT", "STARS", "TARGET"};

// The cells a reason names: "column 4" or "columns 2, 3, 7".
std::vector<int> namedColumns(const std::string& reason) {
    std::vector<int> columns;
    std::size_t at = reason.find("column");
    if (at == std::string::npos) return columns;
    // Moves on to the space after the word, so singular and plural both work. "columns 2, 3, 7"
    // gives 2, 3 and 7; "column 4 is" gives 4 and stops at the "i".
    at = reason.find(' ', at);
    while (at != std::string::npos && at < reason.size()) {
        while (at < reason.size() && (reason[at] == ' ' || reason[at] == ',')) ++at;
        std::size_t end = at;
        while (end < reason.size() && std::isdigit(static_cast<unsigned char>(reason[end]))) ++end;
        if (end == at) break;
        if (const std::optional<int> c = parseLevelInt(reason.substr(at, end - at))) columns.push_back(*c);
        at = end;
    }
    return columns;
}

} // namespace

std::vector<Problem> checkDocument(const LevelDocument& doc, platform::Random& random) {
    std::vector<Problem> out;
    for (const LevelProblem& p : checkLevelText(doc.text(), random)) {
        Problem problem;
        problem.warning = p.warning;
        problem.row = doc.rowOfLine(p.line);
        if (problem.row >= 0) {
            // When the reason names no column, the row's cells with codes above the last ball code
            // are taken; if there are none either, the list stays empty and stands for the whole
            // row.
            problem.columns = namedColumns(p.reason);
            if (problem.columns.empty())
                for (int c = 0; c < LevelData::kColumns; ++c)
                    if (doc.at(problem.row, c) > kLastBallCode) problem.columns.push_back(c);
            // Rows and columns from 0, as the check names columns and scripts name cells.
            problem.message = "row " + std::to_string(problem.row) + ": " + p.reason;
        } else {
            if (p.line >= 1 && p.line <= LevelDocument::kHeaderLines) problem.field = static_cast<Field>(p.line - 1);
            // "COLOR LIMIT 3 but ..." names its field already.
            const bool named = problem.field == Field::None || p.reason.starts_with(kFieldNames[p.line - 1]);
            // A line outside the header leaves the field at None, which makes `named` true before
            // kFieldNames is indexed.
            problem.message = named ? p.reason : kFieldNames[p.line - 1] + std::string(": ") + p.reason;
        }
        out.push_back(std::move(problem));
    }
    return out;
}

bool hasErrors(const std::vector<Problem>& problems) {
    return std::any_of(problems.begin(), problems.end(), [](const Problem& p) { return !p.warning; });
}

} // namespace editor
