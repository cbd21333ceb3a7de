#include "level/levelCheck.h"

#include "level/lattice.h"
#include "level/levelReader.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

namespace {

// Rounded boards sit 6 lattice rows lower, and the lattice has 71 rows.
constexpr int kRoundedLastRow = 64;

// Line `number` (1-based) of a text.
std::string_view lineOf(std::string_view text, int number) {
    for (int n = 1; n < number; ++n) {
        const std::size_t end = text.find('\n');
        if (end == std::string_view::npos) return {};
        text.remove_prefix(end + 1);
    }
    return text.substr(0, text.find('\n'));
}

// The move limit as the LIMIT line writes it: the level record clamps it at 0, which would hide a
// negative one.
std::optional<int> writtenMoves(std::string_view text, int limitLine) {
    std::string_view line = lineOf(text, limitLine);
    const std::size_t slash = line.find('/');
    if (slash == std::string_view::npos) return std::nullopt;
    line.remove_prefix(slash + 1);
    return parseLevelInt(line.substr(0, line.find('/')));
}

// What the goal items of a mode are to the player: "pandas", "keys", or plain goal bubbles.
std::string goalNames(ModeGame mode, int count) {
    const bool one = count == 1;
    switch (mode) {
    case ModeGame::Animals: return one ? "panda" : "pandas";
    case ModeGame::Key: return one ? "key" : "keys";
    default: return one ? "goal bubble" : "goal bubbles";
    }
}

// The board as the level starts, for the design warnings: file row by file row, 11 cells each.
// Rounded boards sit 6 lattice rows lower, an even shift, so a file row keeps its lattice parity.
struct StartBoard {
    std::vector<std::array<int, LevelData::kColumns>> cells;  // codes; <= 0 is empty
    ModeGame mode = ModeGame::Vertical;

    int rows() const { return static_cast<int>(cells.size()); }
    bool inside(int r, int c) const { return r >= 0 && r < rows() && c >= 0 && c < LevelData::kColumns; }
    bool occupied(int r, int c) const { return inside(r, c) && cells[std::size_t(r)][std::size_t(c)] > 0; }
    int at(int r, int c) const { return cells[std::size_t(r)][std::size_t(c)]; }
    void clear(int r, int c) { cells[std::size_t(r)][std::size_t(c)] = 0; }

    bool anchor(int r, int c) const {
        return mode == ModeGame::Rounded ? at(r, c) == static_cast<int>(BallColor::centerball) : r == 0;
    }

    // Every occupied cell an anchor reaches through occupied neighbours.
    std::vector<std::vector<bool>> held() const {
        std::vector<std::vector<bool>> h(cells.size(), std::vector<bool>(LevelData::kColumns));
        std::vector<std::pair<int, int>> frontier;
        for (int r = 0; r < rows(); ++r)
            for (int c = 0; c < LevelData::kColumns; ++c)
                if (occupied(r, c) && anchor(r, c)) {
                    h[std::size_t(r)][std::size_t(c)] = true;
                    frontier.push_back({r, c});
                }
        for (std::size_t i = 0; i < frontier.size(); ++i)
            lattice::eachNeighbour(frontier[i].first, frontier[i].second, [&](int nr, int nc) {
                if (!occupied(nr, nc) || h[std::size_t(nr)][std::size_t(nc)]) return;
                h[std::size_t(nr)][std::size_t(nc)] = true;
                frontier.push_back({nr, nc});
            });
        return h;
    }

    // Empty cells a shot can fly into: joined through empty cells to the space below the board
    // (for a Rounded board, to any side of it, as it turns).
    std::vector<std::vector<bool>> open() const {
        std::vector<std::vector<bool>> o(cells.size(), std::vector<bool>(LevelData::kColumns));
        std::vector<std::pair<int, int>> frontier;
        auto enter = [&](int r, int c) {
            if (!inside(r, c) || occupied(r, c) || o[std::size_t(r)][std::size_t(c)]) return;
            o[std::size_t(r)][std::size_t(c)] = true;
            frontier.push_back({r, c});
        };
        for (int c = 0; c < LevelData::kColumns; ++c) enter(rows() - 1, c);
        if (mode == ModeGame::Rounded)
            for (int r = 0; r < rows(); ++r) {
                enter(r, 0);
                enter(r, LevelData::kColumns - 1);
                for (int c = 0; c < LevelData::kColumns; ++c) enter(0, c);
            }
        for (std::size_t i = 0; i < frontier.size(); ++i)
            lattice::eachNeighbour(frontier[i].first, frontier[i].second, enter);
        return o;
    }

    // A shot can reach the cell: a neighbour is open, or it borders the space beyond the board.
    bool exposed(int r, int c, const std::vector<std::vector<bool>>& o) const {
        bool yes = false;
        lattice::eachNeighbour(r, c, [&](int nr, int nc) {
            if (inside(nr, nc)) yes = yes || o[std::size_t(nr)][std::size_t(nc)];
            else yes = yes || nr >= rows() || (mode == ModeGame::Rounded && nr >= 0);
        });
        return yes;
    }
};

StartBoard startBoard(const LevelReadResult& r) {
    StartBoard b;
    b.mode = LevelData::mode;
    for (const LevelRow& row : r.rows) {
        std::array<int, LevelData::kColumns> cells{};
        for (std::size_t k = 0; k < row.codes.size() && k < cells.size(); ++k) cells[k] = row.codes[k];
        b.cells.push_back(cells);
    }
    return b;
}

std::string columnList(const std::vector<int>& columns) {
    std::string s;
    for (int c : columns) s += (s.empty() ? "" : ", ") + std::to_string(c);
    return (columns.size() == 1 ? "column " : "columns ") + s;
}

bool isColourCode(int code) {
    const int main = static_cast<int>(ConvertColor(code));
    return main >= 1 && main <= 5;
}

// The design faults the reader lets through. With `targetJudged` the TARGET line already has its
// error, and is not warned about again.
void addWarnings(const LevelReadResult& r, std::vector<LevelProblem>& problems, bool targetJudged) {
    auto warn = [&](int line, std::string reason) { problems.push_back({line ? line : 1, std::move(reason), true}); };
    StartBoard board = startBoard(r);
    const auto lineOfRow = [&](int row) { return r.rows[std::size_t(row)].line; };

    // A row one code short still loads: every cell after the gap sits a column to the left.
    for (const LevelRow& row : r.rows)
        if (!row.codes.empty() && row.codes.size() < static_cast<std::size_t>(LevelData::kColumns))
            warn(row.line, "row has " + std::to_string(row.codes.size()) +
                               " codes; a row holds 11: after a missing code every cell sits a column to the left");

    const auto held = board.held();
    for (int row = 0; row < board.rows(); ++row) {
        std::vector<int> loose;
        for (int c = 0; c < LevelData::kColumns; ++c)
            if (board.occupied(row, c) && !held[std::size_t(row)][std::size_t(c)]) loose.push_back(c);
        if (!loose.empty())
            warn(lineOfRow(row), "bubbles at " + columnList(loose) + " hang from nothing when the level starts");
    }

    // Colours: the launcher deals the colours still on the board, so a COLOR LIMIT other than what
    // the board shows is either dead or a promise the board breaks.
    bool colours[6] = {};
    int shown = 0;
    for (const auto& row : board.cells)
        for (int code : row)
            if (code > 0 && isColourCode(code) && !colours[static_cast<int>(ConvertColor(code))]) {
                colours[static_cast<int>(ConvertColor(code))] = true;
                ++shown;
            }
    if (r.colorLimitLine && shown > 0 && shown != LevelData::colors)
        warn(r.colorLimitLine, "COLOR LIMIT " + std::to_string(LevelData::colors) + " but the board shows " +
                                   std::to_string(shown) + " colours");

    // Goal items no shot can ever free: take away, round after round, every bubble a shot can reach
    // (and what a fire or thunder bubble among them blasts), then what no longer hangs; what is
    // left of the goal items is sealed. Generous on purpose: a warning here is a certain fault.
    std::vector<std::vector<bool>> goal(board.cells.size(), std::vector<bool>(LevelData::kColumns));
    for (int row = 0; row < board.rows(); ++row)
        for (int c = 0; c < LevelData::kColumns; ++c)
            goal[std::size_t(row)][std::size_t(c)] = board.occupied(row, c) && isGoalCell(board.at(row, c), row, board.mode);
    const int centre = static_cast<int>(BallColor::centerball), stone = static_cast<int>(BallColor::stone);
    bool centreReached = false;
    for (bool changed = true; changed;) {
        changed = false;
        const auto open = board.open();
        std::vector<std::pair<int, int>> gone;
        for (int row = 0; row < board.rows(); ++row)
            for (int c = 0; c < LevelData::kColumns; ++c) {
                if (!board.occupied(row, c) || !board.exposed(row, c, open)) continue;
                if (board.at(row, c) == centre) centreReached = true;
                else if (board.at(row, c) != stone) gone.push_back({row, c});
            }
        for (std::size_t i = 0; i < gone.size(); ++i) {
            const auto [row, c] = gone[i];
            if (!board.occupied(row, c)) continue;
            const int code = board.at(row, c);
            board.clear(row, c);
            changed = true;
            auto blast = [&](int nr, int nc) {
                if (board.occupied(nr, nc) && board.at(nr, nc) != centre) gone.push_back({nr, nc});
            };
            if (code == static_cast<int>(BallColor::fire)) lattice::eachNeighbour(row, c, blast);
            if (code == static_cast<int>(BallColor::thunder))
                for (int k = 0; k < LevelData::kColumns; ++k) blast(row, k);
        }
        const auto stillHeld = board.held();
        for (int row = 0; row < board.rows(); ++row)
            for (int c = 0; c < LevelData::kColumns; ++c)
                if (board.occupied(row, c) && !stillHeld[std::size_t(row)][std::size_t(c)]) {
                    board.clear(row, c);
                    changed = true;
                }
    }
    int freeable = 0;
    for (int row = 0; row < board.rows(); ++row) {
        std::vector<int> sealed;
        for (int c = 0; c < LevelData::kColumns; ++c) {
            if (!goal[std::size_t(row)][std::size_t(c)]) continue;
            if (board.occupied(row, c) && board.at(row, c) != centre) sealed.push_back(c);
            else ++freeable;
        }
        if (!sealed.empty())
            warn(lineOfRow(row), goalNames(board.mode, 2) + " at " + columnList(sealed) +
                                     " are sealed away: no shot can ever free them");
    }
    if (board.mode == ModeGame::Rounded) {
        if (!centreReached)
            for (int row = 0; row < board.rows(); ++row)
                for (int c = 0; c < LevelData::kColumns; ++c)
                    if (board.occupied(row, c) && board.at(row, c) == centre)
                        warn(lineOfRow(row), "the centre bubble at column " + std::to_string(c) +
                                                 " is sealed away: no shot can ever reach it");
    } else if (r.targetLine && !targetJudged && r.TotalTargets > freeable) {
        std::string reason = "TARGET " + std::to_string(r.TotalTargets) + " but only " + std::to_string(freeable) + " " +
                             goalNames(board.mode, freeable) + " can ever be freed";
        // What no shot can take away is left on the board: a top row with a free cell there takes
        // shots landing alone, and each of those is one more goal item.
        bool topRowOpens = false;
        for (int c = 0; c < LevelData::kColumns && board.rows() > 0; ++c) topRowOpens = topRowOpens || !board.occupied(0, c);
        if (board.mode == ModeGame::Vertical && topRowOpens) {
            const int more = r.TotalTargets - freeable;
            reason += ": the other " + std::to_string(more) + " must come from shots landing alone in the top row";
        }
        warn(r.targetLine, reason);
    }
}

} // namespace

void resetLevelRecord() {
    LevelData::mode = ModeGame::Vertical;
    LevelData::limitAmount = 40;
    LevelData::limitAmountDisplay = 40;
    LevelData::colors = 0;
    LevelData::star1 = LevelData::star2 = LevelData::star3 = 0;
}

std::vector<LevelProblem> checkLevelText(std::string_view text, platform::Random& random) {
    resetLevelRecord();
    const LevelReadResult r = ProcessGameDataFromString(text, random);
    if (!r.ok) return {{r.error.line, r.error.reason}};

    std::vector<LevelProblem> problems;
    auto problem = [&](int line, std::string reason) { problems.push_back({line ? line : 1, std::move(reason)}); };
    const int mode = static_cast<int>(LevelData::mode);
    if (mode < 0 || mode > static_cast<int>(ModeGame::Key)) problem(r.modeLine, "unknown MODE " + std::to_string(mode));
    if (r.maxCols != LevelData::kColumns)
        problem(r.sizeLine, "SIZE gives " + std::to_string(r.maxCols) + " columns; the board has 11");
    if (r.limitType != LIMIT::MOVES)
        problem(r.limitLine, "unknown limit type " + std::to_string(static_cast<int>(r.limitType)));
    else if (const std::optional<int> moves = writtenMoves(text, r.limitLine); moves && *moves < 0)
        problem(r.limitLine, "negative move limit " + std::to_string(*moves));
    else if (LevelData::limitAmount < 1)
        problem(r.limitLine, "LIMIT gives no moves: the level would be lost at once");
    if (!r.starsLine) problem(1, "no STARS line");
    else if (LevelData::star1 < 0)
        problem(r.starsLine, "star threshold below 0: " + std::to_string(LevelData::star1));
    else if (!(LevelData::star1 < LevelData::star2 && LevelData::star2 < LevelData::star3))
        problem(r.starsLine, "star thresholds not rising: " + std::to_string(LevelData::star1) + "/" +
                                 std::to_string(LevelData::star2) + "/" + std::to_string(LevelData::star3));
    if (r.colorLimitLine && (LevelData::colors < 1 || LevelData::colors > 5))
        problem(r.colorLimitLine, "COLOR LIMIT " + std::to_string(LevelData::colors) + ": the game has 1 to 5 colours");
    else if (!r.paletteFromRows && (!r.colorLimitLine || LevelData::colors < 1))
        problem(r.colorLimitLine, "empty colour palette: no plain colour in the rows and no COLOR LIMIT");

    // Rows are laid out from the first SIZE line on; a later one is named where it stands.
    int firstSizeLine = r.sizeLine;
    for (const LevelReadResult::RepeatedHeader& again : r.repeatedHeaders) {
        problem(again.line, "second " + again.keyword + " line: " + again.keyword + " is already given at line " +
                                std::to_string(again.firstLine));
        if (again.keyword == "SIZE") firstSizeLine = std::min(firstSizeLine, again.firstLine);
    }
    int goalItems = 0;
    bool centre = false;
    for (std::size_t i = 0; i < r.rows.size(); ++i) {
        const LevelRow& row = r.rows[i];
        const int rowIndex = static_cast<int>(i);
        if (firstSizeLine && row.line < firstSizeLine) problem(row.line, "row before the SIZE line");
        if (row.codes.size() > static_cast<std::size_t>(LevelData::kColumns))
            problem(row.line, "row has " + std::to_string(row.codes.size()) + " codes; a row holds 11");
        bool above = false, occupied = false;
        for (int code : row.codes) {
            if (code > kLastBallCode && !above) {
                problem(row.line, "code " + std::to_string(code) + " above 35");
                above = true;
            }
            occupied = occupied || code >= 1;
            centre = centre || code == static_cast<int>(BallColor::centerball);
            goalItems += isGoalCell(code, rowIndex, LevelData::mode);
        }
        if (LevelData::mode == ModeGame::Rounded && rowIndex > kRoundedLastRow && occupied)
            problem(row.line, "Rounded level uses map row " + std::to_string(rowIndex) + "; its board ends at row 64");
    }
    if (LevelData::mode == ModeGame::Rounded && !centre) problem(1, "Rounded level without a centre bubble (7)");
    // A Vertical level may ask for more: play counts a shot landing alone in the top row as one
    // more goal item; the warnings judge whether the top row ever has room for one.
    if (r.TotalTargets < 1) problem(r.targetLine, "TARGET below 1: the level would be won at once");
    else if (r.TotalTargets > goalItems && LevelData::mode != ModeGame::Vertical)
        problem(r.targetLine, "TARGET " + std::to_string(r.TotalTargets) + " but the board holds only " +
                                  std::to_string(goalItems) + " " + goalNames(LevelData::mode, goalItems));
    // A designer sees every finding at once: the warnings judge the board even beside an error.
    const bool targetJudged = std::any_of(problems.begin(), problems.end(),
                                          [&](const LevelProblem& p) { return r.targetLine && p.line == r.targetLine; });
    addWarnings(r, problems, targetJudged);
    std::stable_sort(problems.begin(), problems.end(),
                     [](const LevelProblem& a, const LevelProblem& b) { return a.line < b.line; });
    return problems;
}
