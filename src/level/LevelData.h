#pragma once
// Cell codes, level modes and the record of the level being played.
//
// One integer per cell says what a board cell holds; the same codes name the bubble kinds on the
// board and in the launcher. LevelData is class-wide: one level is loaded at a time, and its
// values outlive the play scene until the next level is read.
#include <array>
#include <map>
#include <optional>
#include <string_view>

namespace platform {
class Random;
}

// Cell codes. 0 and negative codes are empty cells; codes above 35 mean nothing.
enum class BallColor : int {
    none = 0,
    blue = 1,
    green = 2,
    red = 3,
    violet = 4,
    yellow = 5,
    random = 6,  // drawn from the level's palette when the bubble is made; never on the board as 6
    centerball = 7,
    bluepanda = 8,
    greenpanda = 9,
    redpanda = 10,
    violetpanda = 11,
    yellowpanda = 12,
    largepanda = 13,
    bluekey = 14,
    greenkey = 15,
    redkey = 16,
    violetkey = 17,
    yellowkey = 18,
    largekey = 19,
    stone = 20,
    bluechain = 21,
    greenchain = 22,
    redchain = 23,
    violetchain = 24,
    yellowchain = 25,
    bluespider = 26,
    greenspider = 27,
    redspider = 28,
    violetspider = 29,
    yellowspider = 30,
    plus3 = 31,
    fire = 32,
    thunder = 33,
    water = 34,
    spider = 35,  // a bubble turned silver by a spider
};

enum class ModeGame : int { Vertical = 0, Rounded = 1, Animals = 2, Key = 3 };
// A level's goal is its mode read as a Target.
enum class Target : int { Top = 0, Cherry = 1, Animal = 2, Key = 3 };
enum class LIMIT : int { MOVES = 0 };

// What a bubble carries, as PandaKeyBall reports it.
namespace CaptiveKind {
constexpr int None = 0, Panda = 1, Key = 2, Chain = 3, Spider = 4;
}

constexpr int kLastBallCode = 35;

// The enumeration name of a code ("red", "largepanda", "none" for 0); empty for codes outside 0-35.
std::string_view ballColorName(BallColor code);
inline std::string_view ballColorName(int code) { return ballColorName(static_cast<BallColor>(code)); }

// Main colour: captives fold onto their plain colour (a red chain is red); every other code,
// the large panda, large key and stone included, stays itself.
BallColor ConvertColor(BallColor code);
inline BallColor ConvertColor(int code) { return ConvertColor(static_cast<BallColor>(code)); }

// Captive kind: one of CaptiveKind.
int PandaKeyBall(BallColor code);
inline int PandaKeyBall(int code) { return PandaKeyBall(static_cast<BallColor>(code)); }

// A cell of a level file holds a goal item, counted as play counts them when they leave the board:
// the large key, the large panda and the centre bubble, a bubble holding a small key or panda, and
// in a Vertical level every bubble of the first file row but a stone. (In a Vertical level a shot
// that lands alone in the top row becomes one more during play.)
bool isGoalCell(int code, int fileRow, ModeGame mode);

// The tag a bubble of this code carries: the name of its main colour. Colour matching compares
// tags, so every captive of one colour matches the plain bubble. Code 6 must have been replaced by
// its drawn colour before asking.
std::string_view GetTag(BallColor code);
inline std::string_view GetTag(int code) { return GetTag(static_cast<BallColor>(code)); }

// A move count that can never go below zero: every assignment clamps, so "one move less" at zero
// stays zero wherever it is written.
class NonNegativeAmount {
public:
    constexpr NonNegativeAmount(float value = 0) : m_value(value < 0 ? 0 : value) {}
    constexpr NonNegativeAmount& operator=(float value) {
        m_value = value < 0 ? 0 : value;
        return *this;
    }
    constexpr NonNegativeAmount& operator+=(float d) { return *this = m_value + d; }
    constexpr NonNegativeAmount& operator-=(float d) { return *this = m_value - d; }
    constexpr operator float() const { return m_value; }

private:
    float m_value;
};

// A colour drawn uniformly from a palette keyed 0, 1, 2... (the level's, or the colours still on the
// board); nothing from an empty one.
std::optional<BallColor> drawColour(const std::map<int, BallColor>& palette, platform::Random& random);

class LevelData {
public:
    static constexpr int kColumns = 11;
    static constexpr int kRows = 70;
    static constexpr int kCells = kColumns * kRows;

    // Cell codes row after row: cell (row r, column c) is map[r * 11 + c]. The level reader
    // clears it before reading, so rows a file does not list are empty.
    static thread_local std::array<int, kCells> map;
    static thread_local ModeGame mode;
    // Bubbles that can still enter the launcher; each new launcher bubble takes one.
    static thread_local NonNegativeAmount limitAmount;
    // Moves shown to the player.
    static thread_local NonNegativeAmount limitAmountDisplay;
    // The level's palette: keys 0, 1, 2... without gaps, each a different colour code 1-5. Code 6
    // cells and the launcher's first bubbles draw from it; the reader never leaves it empty.
    static thread_local std::map<int, BallColor> colorsDict;
    // Colours to pick when the rows name none (the file's COLOR LIMIT).
    static thread_local int colors;
    static thread_local int star1;
    static thread_local int star2;
    static thread_local int star3;

    // The goal of a level, from its file's last MODE line, for the map before a level starts.
    // Stores that mode in `mode` and clears the palette; touches nothing else. Needs a running
    // engine. A missing file is logged and leaves `mode` as it was.
    static Target GetTarget(int level);
};
