#include "platform/numbers.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <string>
#include <system_error>

namespace platform {

namespace {
bool letter(char c, char lower) { return c == lower || c == char(std::toupper(static_cast<unsigned char>(lower))); }

bool startsWithWord(const char* p, const char* last, const char* word) {
    for (; *word; ++word, ++p)
        if (p == last || !letter(*p, *word)) return false;
    return true;
}

// Where a number in from_chars' general format starting at `p` ends, or `p` if none does.
const char* numberEnd(const char* p, const char* last) {
    const char* start = p;
    if (p != last && *p == '-') ++p;
    if (startsWithWord(p, last, "inf")) return startsWithWord(p, last, "infinity") ? p + 8 : p + 3;
    if (startsWithWord(p, last, "nan")) {
        p += 3;
        // "nan(chars)" as from_chars takes it: letters, digits and '_' inside the brackets.
        if (p != last && *p == '(') {
            const char* q = p + 1;
            while (q != last && (std::isalnum(static_cast<unsigned char>(*q)) || *q == '_')) ++q;
            if (q != last && *q == ')') return q + 1;
        }
        return p;
    }
    const char* digitsStart = p;
    while (p != last && std::isdigit(static_cast<unsigned char>(*p))) ++p;
    bool digits = p != digitsStart;
    if (p != last && *p == '.') {
        const char* afterPoint = ++p;
        while (p != last && std::isdigit(static_cast<unsigned char>(*p))) ++p;
        digits = digits || p != afterPoint;
    }
    if (!digits) return start;
    if (p != last && (*p == 'e' || *p == 'E')) {
        const char* q = p + 1;
        if (q != last && (*q == '+' || *q == '-')) ++q;
        const char* expStart = q;
        while (q != last && std::isdigit(static_cast<unsigned char>(*q))) ++q;
        if (q != expStart) p = q;  // an exponent without digits is not part of the number
    }
    return p;
}
} // namespace

std::from_chars_result fromCharsPortable(const char* first, const char* last, double& value) {
    const char* end = numberEnd(first, last);
    if (end == first) return {first, std::errc::invalid_argument};
    // The game never sets a locale, so strtod reads the "C" point as from_chars does.
    const std::string text(first, end);
    errno = 0;
    char* stop = nullptr;
    const double parsed = std::strtod(text.c_str(), &stop);
    if (stop != text.c_str() + text.size()) return {first, std::errc::invalid_argument};
    if (errno == ERANGE) return {end, std::errc::result_out_of_range};  // value untouched, as from_chars
    value = parsed;
    return {end, std::errc{}};
}

std::from_chars_result fromChars(const char* first, const char* last, double& value) {
#ifdef __cpp_lib_to_chars
    return std::from_chars(first, last, value);
#else
    return fromCharsPortable(first, last, value);
#endif
}

} // namespace platform
