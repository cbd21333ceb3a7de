/*
 * Turns the text of a level file into LevelData and a LevelReadResult. ProcessGameDataFromString
 * empties the map and the palette, hands each non-empty line to a Reader, then calls complete()
 * and finish() in that order; the first failure ends the reading. The Reader tries a line against
 * the header table and takes whatever matches nothing there as a row of cells. LevelData is shared
 * state written line by line, so a failed read leaves it half changed. LevelLoader sits on top: it
 * chooses the level number, fetches the text and logs the reason when either step fails.
 */
#include "level/levelReader.h"

#include "platform/engine.h"
#include "platform/files.h"
#include "platform/random.h"
#include "platform/resources.h"
#include "platform/store.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <utility>

namespace {

// The carriage return belongs here because lines are cut at '\n' alone: in a file with \r\n
// endings the last value of a line still carries '\r' until it is trimmed.
constexpr std::string_view kWhiteSpace = " \t\r\n\v\f";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::string_view trim(std::string_view s) {
    const std::size_t first = s.find_first_not_of(kWhiteSpace);
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(kWhiteSpace) - first + 1);
}

// The search goes on behind each match, so removing "MODE" from "MODE 2" leaves " 2". The keyword
// must not be empty, or the search would stay on one spot and the loop would not end.
std::string removeAll(std::string_view line, std::string_view keyword) {
    std::string out;
    out.reserve(line.size());
    for (std::size_t at = 0;;) {
        const std::size_t found = line.find(keyword, at);
        out.append(line.substr(at, found == std::string_view::npos ? std::string_view::npos : found - at));
        if (found == std::string_view::npos) return out;
        at = found + keyword.size();
    }
}

// Parts between separators, empty parts dropped.
template <class F> void forEachPart(std::string_view s, char separator, F&& f) {
    // The callback returns false to stop early. For the last part end is npos, so substr takes all
    // that is left. "12//3" gives "12" and "3".
    while (!s.empty()) {
        const std::size_t end = s.find(separator);
        const std::string_view part = s.substr(0, end);
        if (!part.empty() && !f(part)) return;
        if (end == std::string_view::npos) return;
        s.remove_prefix(end + 1);
    }
}

// Bad input shown in a message: escaped, bounded, on one line.
std::string quoted(std::string_view s) { return "'" + platform::printable(s) + "'"; }

// The prefix ends in a blank and the keyword does not, so a line holding just "MODE" matches no
// header, is read as a row and fails there as not an integer.
struct Header {
    std::string_view prefix;   // as the line must start
    std::string_view keyword;  // as it is removed from the line
    int values;                // 1: one integer; more: that many "/"-separated integers
};

// Tested in this order: "COLOR LIMIT 5" does not start with "LIMIT ", so it is never a limit line.
enum HeaderKind { Mode, Size, Limit, ColorLimit, Stars, TargetCount, HeaderCount };
// Indexed by HeaderKind, so the entries must stand in the order of the enum.
constexpr Header kHeaders[HeaderCount] = {
    {"MODE ", "MODE", 1},          {"SIZE ", "SIZE", 2},   {"LIMIT ", "LIMIT", 2},
    {"COLOR LIMIT ", "COLOR LIMIT", 1}, {"STARS ", "STARS", 3}, {"TARGET ", "TARGET", 1},
};

// One Reader serves one file: its row count, palette key and first-line table start at zero and
// are not reset. It keeps references to the result and the random source, which must outlive it.
class Reader {
public:
    Reader(LevelReadResult& result, platform::Random& random) : m_result(result), m_random(random) {}

    bool line(int number, std::string_view text) {
        m_line = number;
        for (int kind = 0; kind < HeaderCount; ++kind)
            if (text.starts_with(kHeaders[kind].prefix)) return header(static_cast<HeaderKind>(kind), text);
        return row(text);
    }

    // A level needs its mode, size, limit and goal: without one the board would be built from
    // what the level before left behind (an empty file would be won at once with three stars).
    bool complete() {
        // Line numbers start at 1, so a line of 0 in the result means that the header was not met.
        const std::pair<int, const char*> needed[] = {{m_result.modeLine, "MODE"},
                                                      {m_result.sizeLine, "SIZE"},
                                                      {m_result.limitLine, "LIMIT"},
                                                      {m_result.targetLine, "TARGET"}};
        std::vector<std::string> missing;
        for (const auto& [line, keyword] : needed)
            if (!line) missing.emplace_back(keyword);
        if (missing.empty()) return true;
        std::string list;
        // Three missing keywords read "MODE, SIZE or TARGET", two read "MODE or SIZE".
        for (std::size_t i = 0; i < missing.size(); ++i)
            list += (i == 0 ? "" : i + 1 == missing.size() ? " or " : ", ") + missing[i];
        // fail() reports m_line, which would otherwise still name the last line read.
        m_line = 1;
        return fail("no " + list + " line: a level needs MODE, SIZE, LIMIT and TARGET");
    }

    // Runs after the last row, since only then is it known whether the rows gave any colour. With
    // colors at 4, picks is 2 and keys 2 and 3 are drawn; at 0 it is clamped to 2 and nothing is
    // drawn beyond yellow and red.
    void finish() {
        m_result.paletteFromRows = !LevelData::colorsDict.empty();
        if (m_result.paletteFromRows) return;
        LevelData::colorsDict[0] = BallColor::yellow;
        LevelData::colorsDict[1] = BallColor::red;
        constexpr BallColor candidates[] = {BallColor::blue, BallColor::green, BallColor::violet};
        // More than five colours cannot be had: stop once all three candidates are in.
        // Clamped first: a COLOR LIMIT near the lowest integer must not overflow the subtraction.
        const int picks = std::clamp(LevelData::colors, 2, 5) - 2;
        for (int j = 0; j < picks; ++j) {
            BallColor drawn;
            // Draws again until the colour is new. This ends because at most three picks are made
            // from three different candidates, none of them yellow or red.
            do drawn = candidates[m_random.range(0, 3)];
            while (hasColor(drawn));
            LevelData::colorsDict[j + 2] = drawn;
        }
    }

private:
    // Returns false in every case, so a caller can record the error and stop with one return
    // statement.
    bool fail(std::string reason) {
        m_result.ok = false;
        m_result.error = {m_line, std::move(reason)};
        return false;
    }

    // Values are parsed into v and checked before anything is stored, so a rejected header changes
    // no level field. "LIMIT 0/25" becomes " 0/25" and then v = {0, 25}.
    bool header(HeaderKind kind, std::string_view text) {
        const Header& h = kHeaders[kind];
        const std::string rest = removeAll(text, h.keyword);
        int v[3] = {};
        int count = 0;
        bool bad = false;
        std::string badPart;
        // Returning false ends forEachPart. The count is tested before parsing, which keeps v
        // within bounds and means that "SIZE 11/20/x" passes: the x is not looked at.
        auto take = [&](std::string_view part) {
            if (count == h.values) return false;  // extra values are ignored
            const std::optional<int> parsed = parseLevelInt(part);
            if (!parsed) {
                bad = true;
                badPart = std::string(trim(part));
                return false;
            }
            v[count++] = *parsed;
            return true;
        };
        // A single value is not split, so "MODE 2/3" fails as a whole instead of being read as 2.
        // A blank rest is skipped, to be reported as a missing value and not as a bad integer.
        if (h.values == 1) {
            if (!trim(rest).empty()) take(rest);
        } else {
            forEachPart(trim(rest), '/', take);
        }
        // Tested before the count, because a bad part also leaves the count short and the message
        // should name the part.
        if (bad) return fail("not an integer in " + std::string(h.keyword) + ": " + quoted(badPart));
        if (count < h.values) return fail("missing value in " + std::string(h.keyword));

        // Values the board cannot be built from stop the reader; the others are the level
        // check's to judge.
        if (kind == Mode && (v[0] < 0 || v[0] > static_cast<int>(ModeGame::Key)))
            return fail("unknown MODE " + std::to_string(v[0]) + " (0 Vertical, 1 Rounded, 2 Animals, 3 Key)");
        // The column count becomes the stride in row(); with 0 every row would start at the first
        // cell.
        if (kind == Size && (v[0] < 1 || v[0] > LevelData::kColumns))
            return fail("SIZE gives " + std::to_string(v[0]) + " columns; the board has " +
                        std::to_string(LevelData::kColumns));
        if (kind == Size && (v[1] < 0 || v[1] > LevelData::kRows))
            return fail("SIZE gives " + std::to_string(v[1]) + " rows; the board holds " +
                        std::to_string(LevelData::kRows));

        // Reached only by headers that passed the checks. A third occurrence is still reported
        // against the first line, not the second.
        if (m_firstLine[kind]) m_result.repeatedHeaders.push_back({std::string(h.keyword), m_line, m_firstLine[kind]});
        else m_firstLine[kind] = m_line;
        switch (kind) {
        case Mode:
            LevelData::mode = static_cast<ModeGame>(v[0]);
            m_result.modeLine = m_line;
            break;
        case Size:
            // Rows read from here on use this stride; cells already stored are not moved.
            m_result.maxCols = v[0];
            m_result.maxRows = v[1];
            m_result.sizeLine = m_line;
            break;
        case Limit:
            m_result.limitType = static_cast<LIMIT>(v[0]);
            LevelData::limitAmount = static_cast<float>(v[1]);
            LevelData::limitAmountDisplay = static_cast<float>(v[1]);
            m_result.limitLine = m_line;
            break;
        case ColorLimit:
            // Kept as given. finish() clamps its own copy, and uses it only when the rows held no
            // plain colour.
            LevelData::colors = v[0];
            m_result.colorLimitLine = m_line;
            break;
        case Stars:
            LevelData::star1 = v[0];
            LevelData::star2 = v[1];
            LevelData::star3 = v[2];
            m_result.starsLine = m_line;
            break;
        case TargetCount:
            m_result.TotalTargets = v[0];
            m_result.targetLine = m_line;
            break;
        // Not a header but the size of the table; line() stops before it, and the case just
        // completes the switch.
        case HeaderCount:
            break;
        }
        return true;
    }

    // Stores a row twice: in the result as written, and in the map at row count times stride. With
    // 11 columns the third code of the second row lands in cell 11 + 2 = 13. A row that fails
    // stays in the result with the codes read so far.
    bool row(std::string_view text) {
        LevelRow& r = m_result.rows.emplace_back();
        r.line = m_line;
        // Widened before multiplying, so that the range check below sees the true index.
        const std::int64_t rowStart = static_cast<std::int64_t>(m_rowCounter) * m_result.maxCols;
        bool ok = true;
        forEachPart(text, ' ', [&](std::string_view part) {
            const std::optional<int> code = parseLevelInt(part);
            if (!code) return ok = fail("not an integer: " + quoted(part));
            const std::int64_t index = rowStart + static_cast<std::int64_t>(r.codes.size());
            if (index < 0 || index >= LevelData::kCells)
                return ok = fail("too many cells: row " + std::to_string(m_rowCounter) + " reaches past the " +
                                 std::to_string(LevelData::kCells) + " cells of the map");
            // Codes outside blue to yellow go into the map but not into the palette. Keys count up
            // in order of first appearance, so a colour seen again adds nothing.
            if (*code >= static_cast<int>(BallColor::blue) && *code <= static_cast<int>(BallColor::yellow) &&
                !hasColor(static_cast<BallColor>(*code)))
                LevelData::colorsDict[m_colorCounter++] = static_cast<BallColor>(*code);
            LevelData::map[static_cast<std::size_t>(index)] = *code;
            r.codes.push_back(*code);
            return true;
        });
        // A line of blanks holds no cells but still takes up a row, which moves the rows after it
        // down by one.
        ++m_rowCounter;
        return ok;
    }

    static bool hasColor(BallColor c) {
        return std::any_of(LevelData::colorsDict.begin(), LevelData::colorsDict.end(),
                           [c](const auto& entry) { return entry.second == c; });
    }

    LevelReadResult& m_result;
    platform::Random& m_random;
    int m_line = 0;
    // Counts row lines, not file lines: headers between rows leave no gap in the map.
    int m_rowCounter = 0;
    int m_colorCounter = 0;
    int m_firstLine[HeaderCount] = {};
};

} // namespace

// from_chars accepts a minus but no plus, so the plus is taken off by hand. " +7\r" gives 7; "12x"
// fails because parsing stops before the end, and 2147483648 because it does not fit an int.
std::optional<int> parseLevelInt(std::string_view text) {
    text = trim(text);
    if (text.starts_with('+')) {
        text.remove_prefix(1);
        // Without this, "+-5" would pass as -5.
        if (text.starts_with('-')) return std::nullopt;
    }
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Does not test that the keyword is there: a bare "2" gives 2, so the caller has to pick the right
// line first.
std::optional<int> parseHeaderInt(std::string_view line, std::string_view keyword) {
    return parseLevelInt(removeAll(line, keyword));
}

LevelReadResult ProcessGameDataFromString(std::string_view text, platform::Random& random) {
    LevelReadResult result;
    // Cells a file does not list must be empty, not left over from the level played before.
    LevelData::map.fill(0);
    // finish() takes a palette that is not empty as coming from the rows, so colours left from
    // another level would be mistaken for this one's.
    LevelData::colorsDict.clear();
    Reader reader(result, random);
    // Editors on some systems start a UTF-8 file with a byte-order mark; it is not part of line 1.
    if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
    int number = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        ++number;
        // fail() has already put the line and the reason into the result.
        if (!line.empty() && !reader.line(number, line)) return result;
    }
    // Checked before finish(), so an incomplete file uses up no random numbers.
    if (!reader.complete()) return result;
    reader.finish();
    return result;
}

std::optional<std::string> loadLevelText(platform::Resources& resources, int level, std::string* why) {
    const std::string name = "Levels/" + std::to_string(level);
    std::optional<std::string> text = resources.loadText(name, why);
    if (!text) text = resources.loadText(name, why);
    // Every reader of a level's lines sees "MODE 2" on line 1, mark or none.
    if (text && text->starts_with(kByteOrderMark)) text->erase(0, kByteOrderMark.size());
    return text;
}

bool LevelLoader::LoadLevel() {
    currentLevel = engine.store().getInt("OpenLevel", 0);
    if (currentLevel == 0) currentLevel = 1;
    return LoadDataFromLocal(currentLevel);
}

bool LevelLoader::LoadDataFromLocal(int level) {
    const std::string path = engine.resources().pathOf("Levels/" + std::to_string(level));
    std::string why;
    const std::optional<std::string> text = loadLevelText(engine.resources(), level, &why);
    if (!text) {
        // The comparison is by exact text; a missing file and an unexplained failure get the same
        // message.
        const std::string reason = why == "no such file" || why.empty() ? "no such level file" : why;
        engine.log(platform::printable(path, 200) + ": " + reason);
        result = {};
        result.ok = false;
        result.error = {0, reason};
        return false;
    }
    result = ProcessGameDataFromString(*text, engine.random());
    if (!result.ok)
        engine.log(platform::printable(path, 200) + ":" + std::to_string(result.error.line) + ": " + result.error.reason);
    return result.ok;
}
