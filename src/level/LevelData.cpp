/*
 * Classifies the integer cell codes and holds the class-wide record of the current level. A code
 * is folded to its main colour by ConvertColor, and GetTag turns the result into the name that
 * colour matching compares; PandaKeyBall sorts the same codes by captive, and isGoalCell builds on
 * that to pick out goal items. The range tests depend on each captive group being five consecutive
 * codes. GetTarget scans a level's text for its mode alone, writing to the same shared record that
 * play uses.
 */
#include "level/LevelData.h"

#include "platform/runValue.h"
#include "level/levelReader.h"
#include "platform/engine.h"
#include "platform/random.h"

#include <string>

namespace {
// Indexed directly by code, so the order must follow BallColor exactly: entry 23 is "redchain"
// because BallColor::redchain is 23.
constexpr std::string_view kNames[kLastBallCode + 1] = {
    "none",        "blue",        "green",        "red",         "violet",       "yellow",
    "random",      "centerball",  "bluepanda",    "greenpanda",  "redpanda",     "violetpanda",
    "yellowpanda", "largepanda",  "bluekey",      "greenkey",    "redkey",       "violetkey",
    "yellowkey",   "largekey",    "stone",        "bluechain",   "greenchain",   "redchain",
    "violetchain", "yellowchain", "bluespider",   "greenspider", "redspider",    "violetspider",
    "yellowspider", "plus3",      "fire",         "thunder",     "water",        "spider",
};

// Both ends are inclusive.
bool within(int code, BallColor first, BallColor last) {
    return code >= static_cast<int>(first) && code <= static_cast<int>(last);
}
} // namespace

// The view points at a string literal, so it stays valid after the call.
std::string_view ballColorName(BallColor code) {
    const int c = static_cast<int>(code);
    return c >= 0 && c <= kLastBallCode ? kNames[c] : std::string_view{};
}

// The offset inside a group is carried over to the plain colours: redchain is 23, its group starts
// at 21, and 23 - 21 + 1 = 3, which is red. This works only while the groups and the plain colours
// keep the same colour order.
BallColor ConvertColor(BallColor code) {
    const int c = static_cast<int>(code);
    // Each captive group lists its five colours in the order blue, green, red, violet, yellow.
    for (BallColor first : {BallColor::bluepanda, BallColor::bluekey, BallColor::bluechain, BallColor::bluespider})
        if (within(c, first, static_cast<BallColor>(static_cast<int>(first) + 4)))
            return static_cast<BallColor>(c - static_cast<int>(first) + static_cast<int>(BallColor::blue));
    return code;
}

// Large pandas (13) and large keys (19) lie just outside these ranges and report None, which is
// why isGoalCell tests for them by code.
int PandaKeyBall(BallColor code) {
    const int c = static_cast<int>(code);
    if (within(c, BallColor::bluepanda, BallColor::yellowpanda)) return CaptiveKind::Panda;
    if (within(c, BallColor::bluekey, BallColor::yellowkey)) return CaptiveKind::Key;
    if (within(c, BallColor::bluechain, BallColor::yellowchain)) return CaptiveKind::Chain;
    if (within(c, BallColor::bluespider, BallColor::yellowspider)) return CaptiveKind::Spider;
    return CaptiveKind::None;
}

// A red chain (23) counts only in row 0 of a Vertical level, while a red key (16) counts anywhere
// in any mode. The test code >= 1 keeps empty and negative cells out of the top-row rule.
bool isGoalCell(int code, int fileRow, ModeGame mode) {
    const int captive = PandaKeyBall(code);
    return code == static_cast<int>(BallColor::centerball) || code == static_cast<int>(BallColor::largepanda) ||
           code == static_cast<int>(BallColor::largekey) || captive == CaptiveKind::Panda || captive == CaptiveKind::Key ||
           (mode == ModeGame::Vertical && fileRow == 0 && code >= 1 && code != static_cast<int>(BallColor::stone));
}

std::string_view GetTag(BallColor code) { return ballColorName(ConvertColor(code)); }

Target LevelData::GetTarget(int level) {
    platform::Engine& engine = platform::Engine::current();
    const std::optional<std::string> text = loadLevelText(engine.resources(), level);
    // Silent about a file it cannot use: the full reader, which runs before any board is built,
    // names the fault once, in its own words.
    if (!text) return static_cast<Target>(mode);
    // Cleared only once the text is in hand, so a failed load leaves the palette as well as the
    // mode untouched.
    colorsDict.clear();
    std::string_view rest = *text;
    while (!rest.empty()) {
        // A last line without a newline gives npos: substr then takes all that remains, and rest
        // becomes empty, which ends the loop.
        const std::size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
        if (!line.starts_with("MODE ")) continue;
        const std::optional<int> value = parseHeaderInt(line, "MODE");
        // The full reader refuses such a level; the map must not show a goal that does not exist.
        if (!value || *value < 0 || *value > static_cast<int>(ModeGame::Key)) break;
        // The scan goes on after a valid line, so a later MODE replaces this one; an invalid line
        // stops it and keeps the last valid mode.
        mode = static_cast<ModeGame>(*value);
    }
    // ModeGame and Target use the same numbers, so the cast needs no table: Animals (2) becomes
    // Animal (2).
    return static_cast<Target>(mode);
}

// The number drawn is looked up as a key, not a position, so a palette with gaps could yield
// nothing even when it has entries.
std::optional<BallColor> drawColour(const std::map<int, BallColor>& palette, platform::Random& random) {
    if (palette.empty()) return std::nullopt;
    auto it = palette.find(random.range(0, int(palette.size())));
    if (it == palette.end()) return std::nullopt;
    return it->second;
}

// Class-wide values that live for a run (platform/runValue.h): a new engine sets them back to these.
thread_local std::array<int, LevelData::kCells> LevelData::map =
    platform::runValue<std::array<int, LevelData::kCells>>({}, []() -> auto& { return map; });
thread_local ModeGame LevelData::mode =
    platform::runValue<ModeGame>(ModeGame::Vertical, []() -> auto& { return mode; });
thread_local NonNegativeAmount LevelData::limitAmount =
    platform::runValue<NonNegativeAmount>(40, []() -> auto& { return limitAmount; });
thread_local NonNegativeAmount LevelData::limitAmountDisplay =
    platform::runValue<NonNegativeAmount>(40, []() -> auto& { return limitAmountDisplay; });
thread_local std::map<int, BallColor> LevelData::colorsDict =
    platform::runValue<std::map<int, BallColor>>({}, []() -> auto& { return colorsDict; });
thread_local int LevelData::colors = platform::runValue<int>(0, []() -> auto& { return colors; });
thread_local int LevelData::star1 = platform::runValue<int>(0, []() -> auto& { return star1; });
thread_local int LevelData::star2 = platform::runValue<int>(0, []() -> auto& { return star2; });
thread_local int LevelData::star3 = platform::runValue<int>(0, []() -> auto& { return star3; });
