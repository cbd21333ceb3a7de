/*
 * Turns the store into readable text and back. Going out, exportSave writes a first line and then
 * one line per stored value, with quote and floatText making each value survive the trip. Coming
 * in, importSave cuts the text into lines and parseLine checks each against the rule ruleFor gives
 * for its key. Parsed values wait in a list, and the store is emptied and refilled only once the
 * last line has passed. Because export asks for no rule but import demands one, a newly stored key
 * needs an entry in ruleFor before its export can be read back.
 */
#include "tools/SaveFile.h"

#include "platform/files.h"
#include "platform/numbers.h"
#include "platform/store.h"
#include "play/BoostType.h"

#include <charconv>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <optional>
#include <set>
#include <string_view>

namespace tools {

namespace {

using ValueType = platform::Store::ValueType;
// importSave compares the whole first line with this text, so changing it makes earlier exports
// unreadable.
constexpr std::string_view kFirstLine = "# bubbles save 1";
constexpr std::size_t kMaxText = 256;  // dates and names; nothing the game stores comes near

// For text keys both bounds stay 0 and are not read: parseLine returns before its range check.
struct KeyRule {
    ValueType type;
    double low, high;  // the values the game can hold (numbers only)
};

// A double holds every int exactly, so one pair of bounds can serve int and float keys alike.
constexpr double kIntLow = INT_MIN, kIntHigh = INT_MAX;

// "Level12Stars" -> 12: a level number in decimal without leading zeros, 1 or more.
std::optional<int> levelNumber(std::string_view digits, bool threeDigits = false) {
    // With threeDigits the number is padded: "007" passes and "7" does not. Without it "7" passes
    // and "07" does not, so one level cannot appear under two spellings.
    if (digits.empty() || (!threeDigits && digits[0] == '0') || (threeDigits && digits.size() < 3)) return std::nullopt;
    int n = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    // The end must be the end of the digits, or "12x" would count as 12. Overflow arrives as an
    // error code and is refused too.
    if (error != std::errc{} || end != digits.data() + digits.size() || n < (threeDigits ? 0 : 1)) return std::nullopt;
    return n;
}

// The strict size test keeps prefix and suffix from overlapping and leaves at least one character
// for the number: "LevelStars" has 10 characters, 5 + 5, and fails.
bool between(std::string_view key, std::string_view prefix, std::string_view suffix, bool threeDigits = false) {
    if (key.size() <= prefix.size() + suffix.size() || !key.starts_with(prefix) || !key.ends_with(suffix)) return false;
    return levelNumber(key.substr(prefix.size(), key.size() - prefix.size() - suffix.size()), threeDigits).has_value();
}

// The keys the game stores, with their types and ranges.
std::optional<KeyRule> ruleFor(std::string_view key) {
    // Relies on the boost types running from 0 without gaps, with None last; a type added before
    // None is then accepted without a change here.
    for (int t = 0; t < static_cast<int>(BoostType::None); ++t)
        if (key == boostTypeName(static_cast<BoostType>(t))) return KeyRule{ValueType::Int, kIntLow, kIntHigh};
    for (std::string_view k : {"Lifes", "Gems", "DayReward", "GetReward", "GetRewardDouble", "FirstLoginApp", "noSound"})
        if (key == k) return KeyRule{ValueType::Int, kIntLow, kIntHigh};
    if (key == "OpenLevel") return KeyRule{ValueType::Int, 0, kIntHigh};
    if (key == "Lauched" || key == "RateUs" || key == "Symbols") return KeyRule{ValueType::Int, 0, 1};
    if (key == "Music" || key == "Sound") return KeyRule{ValueType::Float, 0, 1};
    if (key == "RestLifeTimer") return KeyRule{ValueType::Float, -FLT_MAX, FLT_MAX};
    if (key == "DateOfExit" || key == "TimeNextDay" || key == "TimeGetReward" || key == "DailyOpenedFor")
        return KeyRule{ValueType::Text, 0, 0};
    if (between(key, "Level", "Stars")) return KeyRule{ValueType::Int, 0, 3};
    if (between(key, "Score", "")) return KeyRule{ValueType::Int, 0, kIntHigh};
    if (between(key, "Bonus_", "")) return KeyRule{ValueType::Int, 0, 1};
    if (between(key, "Tutorial", "")) return KeyRule{ValueType::Int, 0, 1};
    if (between(key, "Level.", ".StarsCount", true)) return KeyRule{ValueType::Int, 0, kIntHigh};
    return std::nullopt;
}

// These words must stay the ones parseLine compares with, or an exported line would come back as
// an unknown type.
const char* typeName(ValueType t) {
    switch (t) {
    case ValueType::Int: return "int";
    case ValueType::Float: return "float";
    case ValueType::Text: return "text";
    }
    return "?";
}

// The result has no raw line break, which importSave needs because it splits the text at '\n'
// before looking at quotes.
std::string quote(std::string_view s) {
    std::string out = "\"";
    for (const char ch : s) {
        // Plain char may be signed; unsigned, a byte such as 0xe9 compares as 233 and prints as
        // \xe9 rather than as a negative number.
        const auto c = static_cast<unsigned char>(ch);
        if (ch == '"' || ch == '\\') (out += '\\') += ch;
        else if (ch == '\n') out += "\\n";
        else if (ch == '\t') out += "\\t";
        else if (ch == '\r') out += "\\r";
        else if (c >= 0x20 && c < 0x7f) out += ch;
        else {
            // Room for the backslash, the x, two digits and the closing zero.
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
        }
    }
    return out + "\"";
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reads a quoted string at the start of `s` and moves past it.
std::optional<std::string> unquote(std::string_view& s) {
    if (!s.starts_with('"')) return std::nullopt;
    std::string out;
    for (std::size_t i = 1; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '"') {
            s.remove_prefix(i + 1);
            // `s` has moved only on this path; after a failure it still stands where it was. The
            // caller must check what follows the closing quote.
            return out;
        }
        // Raw control bytes have to come escaped, while bytes from 0x80 up pass as they are, so
        // accented text typed by hand is accepted.
        if (static_cast<unsigned char>(c) < 0x20) return std::nullopt;
        if (c != '\\') {
            out += c;
            continue;
        }
        if (++i >= s.size()) return std::nullopt;
        switch (s[i]) {
        case '"': case '\\': out += s[i]; break;
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        case 'r': out += '\r'; break;
        case 'x': {
            // Here `i` is at the x, so i + 2 must still be a valid index. For \x41 the digits 4
            // and 1 give 4 * 16 + 1 = 65, "A".
            if (i + 2 >= s.size()) return std::nullopt;
            const int hi = hexDigit(s[i + 1]), lo = hexDigit(s[i + 2]);
            if (hi < 0 || lo < 0) return std::nullopt;
            out += static_cast<char>(hi * 16 + lo);
            i += 2;
            break;
        }
        default: return std::nullopt;
        }
    }
    // The text ended before a closing quote.
    return std::nullopt;
}

// For example the float nearest 0.1 is written as 0.100000001, while 0.5 stays 0.5.
std::string floatText(double v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.9g", v);  // nine digits bring every float back exactly
    return buffer;
}

struct Parsed {
    std::string key;
    platform::Store::Entry entry;
};

// Why one line is not a valid value, or "" with `out` filled.
std::string parseLine(std::string_view line, Parsed& out) {
    const std::size_t blank = line.find(' ');
    const std::string_view type = line.substr(0, blank);
    // The type is tested before the missing blank, so a stray word is reported as an unknown type
    // and a lone "int" as a missing key.
    if (type == "int") out.entry.type = ValueType::Int;
    else if (type == "float") out.entry.type = ValueType::Float;
    else if (type == "text") out.entry.type = ValueType::Text;
    else return "unknown type \"" + platform::printable(type) + "\" (int, float or text)";
    if (blank == std::string_view::npos) return "missing key";
    std::string_view rest = line.substr(blank + 1);
    std::optional<std::string> key = unquote(rest);
    if (!key) return "the key is not a well-formed quoted text";
    out.key = *key;
    const std::string shownKey = "\"" + platform::printable(out.key) + "\"";
    const std::optional<KeyRule> rule = ruleFor(out.key);
    if (!rule) return "unknown key " + shownKey;
    if (rule->type != out.entry.type)
        return shownKey + " holds " + typeName(rule->type) + ", not " + std::string(type);
    // Exactly one blank separates the parts. A second one would land in the value, where it fails
    // the quote or the number check.
    if (!rest.starts_with(' ')) return "missing value for " + shownKey;
    rest.remove_prefix(1);
    const std::string shownValue = "\"" + platform::printable(rest) + "\"";
    if (out.entry.type == ValueType::Text) {
        std::optional<std::string> text = unquote(rest);
        // The leftover must be empty, or anything after the closing quote would be dropped
        // silently.
        if (!text || !rest.empty()) return "the value of " + shownKey + " is not a well-formed quoted text";
        if (text->size() > kMaxText) return "the value of " + shownKey + " is longer than " + std::to_string(kMaxText) + " bytes";
        out.entry.text = std::move(*text);
        return {};
    }
    double value = 0;
    if (out.entry.type == ValueType::Int) {
        // Read wider than int so that 3000000000 gets the range message below instead of "not a
        // whole number".
        long long whole = 0;
        const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), whole);
        if (rest.empty() || error != std::errc{} || end != rest.data() + rest.size())
            return shownValue + " is not a whole number";
        value = static_cast<double>(whole);
    } else {
        const auto [end, error] = platform::fromChars(rest.data(), rest.data() + rest.size(), value);
        // NaN must stop here: it compares false with both bounds and would slip through the range
        // check.
        if (rest.empty() || error != std::errc{} || end != rest.data() + rest.size() || !std::isfinite(value))
            return shownValue + " is not a number";
    }
    if (value < rule->low || value > rule->high) {
        // A whole-number key's range in whole numbers: "-2147483648", never "-2.14748365e+09".
        auto bound = [&](double b) {
            return out.entry.type == ValueType::Int ? std::to_string(static_cast<long long>(b)) : floatText(b);
        };
        return shownKey + " takes " + bound(rule->low) + " to " + bound(rule->high) + ", not " + shownValue;
    }
    // The range check has already passed, so neither cast can overflow.
    if (out.entry.type == ValueType::Int) out.entry.integer = static_cast<std::int64_t>(value);
    else out.entry.real = static_cast<float>(value);
    return {};
}

} // namespace

std::string exportSave(const platform::Store& store) {
    std::string out = std::string(kFirstLine) + "\n";
    for (const auto& [key, e] : store.entries()) {
        if (e.missing) continue;  // reads as the fallback: as good as absent
        out += std::string(typeName(e.type)) + " " + quote(key) + " ";
        if (e.type == ValueType::Int) out += std::to_string(e.integer);
        else if (e.type == ValueType::Float) out += floatText(e.real);
        else out += quote(e.text);
        out += "\n";
    }
    return out;
}

SaveCheck importSave(const std::string& text, platform::Store& store) {
    SaveCheck check;
    std::vector<Parsed> values;
    std::set<std::string> seen;
    std::string_view rest = text;
    int number = 0;
    auto fail = [&](std::string reason) {
        check.ok = false;
        check.error = std::to_string(number) + ": " + std::move(reason);
        return check;
    };
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
        ++number;
        // Lets a file saved with Windows line ends pass, its first line included.
        if (line.ends_with('\r')) line.remove_suffix(1);
        if (number == 1) {
            if (line != kFirstLine) return fail("not a save file (its first line must be \"" + std::string(kFirstLine) + "\")");
            continue;
        }
        if (line.empty() || line.starts_with('#')) continue;
        Parsed p;
        if (std::string problem = parseLine(line, p); !problem.empty()) return fail(problem);
        // The key is copied into the set before the move below empties `p`.
        if (!seen.insert(p.key).second) return fail("\"" + platform::printable(p.key) + "\" given twice");
        values.push_back(std::move(p));
    }
    if (number == 0) return fail("empty file");
    // Nothing before this touches the store, and nothing after it can refuse a value. A text with
    // only the first line is valid and leaves the store empty.
    store.removeAll();
    for (const Parsed& p : values) {
        if (p.entry.type == ValueType::Int) store.setInt(p.key, static_cast<int>(p.entry.integer));
        else if (p.entry.type == ValueType::Float) store.setFloat(p.key, static_cast<float>(p.entry.real));
        else store.setString(p.key, p.entry.text);
    }
    store.flush();
    check.values = static_cast<int>(values.size());
    return check;
}

} // namespace tools
