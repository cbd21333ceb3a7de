// Any bytes as a level file: the game's reader and the designers' level check must neither crash
// nor break what the board relies on, and every message must be safe to print.
#include "level/levelCheck.h"
#include "level/levelReader.h"
#include "platform/random.h"

#include <cstdint>
#include <cstdlib>
#include <set>
#include <string_view>

namespace {

void require(bool condition) {
    if (!condition) std::abort();
}

bool printableLine(const std::string& s) {
    for (const char c : s)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7f) return false;
    return s.size() < 400;
}

int lineCount(std::string_view text) {
    int n = 1;
    for (const char c : text) n += c == '\n';
    return n;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    platform::Random random(7);
    const LevelReadResult r = ProcessGameDataFromString(text, random);
    if (r.ok) {
        // What the board builds from: a known mode, a lattice-sized stride, a palette of distinct
        // colours keyed 0, 1, 2, ...
        require(static_cast<int>(LevelData::mode) >= 0 && static_cast<int>(LevelData::mode) <= 3);
        require(r.sizeLine == 0 || (r.maxCols >= 1 && r.maxCols <= LevelData::kColumns));
        require(!LevelData::colorsDict.empty() && LevelData::colorsDict.size() <= 5);
        std::set<BallColor> colours;
        int key = 0;
        for (const auto& [k, colour] : LevelData::colorsDict) {
            require(k == key++);
            require(static_cast<int>(colour) >= 1 && static_cast<int>(colour) <= 5);
            require(colours.insert(colour).second);
        }
    } else {
        require(r.error.line >= 1 && r.error.line <= lineCount(text));
        require(printableLine(r.error.reason));
    }
    for (const LevelProblem& p : checkLevelText(text, random)) {
        require(p.line >= 1 && p.line <= lineCount(text));
        require(printableLine(p.reason));
    }
    return 0;
}
