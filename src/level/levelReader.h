#pragma once
// The level file reader: text in, LevelData filled, plus what the board builder and the play
// controller keep of a level.
//
// A level file is lines of "MODE m", "SIZE c/r", "LIMIT t/n", "COLOR LIMIT k", "STARS a/b/c",
// "TARGET n" and rows of blank-separated cell codes. Empty lines are skipped but still counted,
// so error line numbers match what an editor shows.
#include "level/LevelData.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class Engine;
class Random;
class Resources;
} // namespace platform

struct LevelReadError {
    int line = 0;        // 1-based, counting every line of the file
    std::string reason;  // "not an integer: 'x'", "missing value", "too many cells", ...
};

// One row line as the file gives it.
struct LevelRow {
    int line = 0;
    std::vector<int> codes;
};

struct LevelReadResult {
    bool ok = true;
    LevelReadError error;  // set when !ok: reading stopped at that line

    // Builder fields. maxCols is the stride rows are stored with; the board always reads 11.
    int maxCols = 0;
    int maxRows = 0;
    LIMIT limitType = LIMIT::MOVES;
    // The play controller's goal count.
    int TotalTargets = 0;

    // What tools need to judge a file; the game itself does not look at these.
    std::vector<LevelRow> rows;
    int modeLine = 0, sizeLine = 0, limitLine = 0, colorLimitLine = 0, starsLine = 0, targetLine = 0;
    bool paletteFromRows = false;  // false: built from COLOR LIMIT
    // A header given again: the game takes the last, so the first is silently dead (and a second
    // SIZE lays the rows before it out with another stride).
    struct RepeatedHeader {
        std::string keyword;
        int line = 0, firstLine = 0;
    };
    std::vector<RepeatedHeader> repeatedHeaders;
};

// The full reader. Clears LevelData.map and the palette, then fills LevelData from the text; the
// palette comes from the plain colours of the rows in order of first appearance, or, when the rows
// hold none, yellow and red followed by `colors` - 2 random picks of blue, green and violet
// (at most all three). A malformed line stops reading there and leaves LevelData partly filled;
// a text without a MODE, SIZE, LIMIT or TARGET line (an empty file too) is an error on line 1.
// A leading UTF-8 byte-order mark is skipped.
LevelReadResult ProcessGameDataFromString(std::string_view text, platform::Random& random);

// A whole header value or cell: a decimal 32-bit integer with optional sign and surrounding
// white space. Nothing for anything else.
std::optional<int> parseLevelInt(std::string_view text);
// The value of a one-number header line: the keyword is removed wherever it stands, the rest
// parsed as above ("MODE 2" -> 2).
std::optional<int> parseHeaderInt(std::string_view line, std::string_view keyword);

// The text of "Levels/N". Asks twice, as resources on some platforms are not ready at the first
// request. `why` tells what kept it unread (no file, not a regular file, too large).
std::optional<std::string> loadLevelText(platform::Resources& resources, int level, std::string* why = nullptr);

// Reads the level to play into LevelData for the board builder, which copies `result` into its own
// fields and the play controller's.
struct LevelLoader {
    explicit LevelLoader(platform::Engine& e) : engine(e) {}
    platform::Engine& engine;
    LevelReadResult result;
    int currentLevel = 0;  // the level LoadLevel chose

    // The level stored under "OpenLevel" (0 or none stored means level 1), then LoadDataFromLocal.
    bool LoadLevel();
    // Loads and reads "Levels/N". False, with file, line and reason on the log, when the file is
    // missing or malformed: the board must not be built from it.
    bool LoadDataFromLocal(int level);
};
