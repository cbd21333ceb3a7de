#include "platform/clock.h"

#include <cmath>
#include <cstdio>
#include <ctime>
#include <limits>

namespace platform {
namespace {

constexpr std::int64_t kSecondsPerDay = 86400;

// Days since 1970-01-01 in the proleptic Gregorian calendar. Plain calendar arithmetic, so adding
// a day or measuring a difference never shifts with daylight saving or the time zone.
std::int64_t daysFromCivil(std::int64_t y, int m, int d) {
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;                              // [0, 399]
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;  // [0, 365]
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;      // [0, 146096]
    return era * 146097 + doe - 719468;
}

void civilFromDays(std::int64_t z, int& year, int& month, int& day) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(yoe + era * 400 + (month <= 2));
}

bool isLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int daysInMonth(int y, int m) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && isLeapYear(y) ? 29 : kDays[m - 1];
}

std::int64_t floorDiv(std::int64_t a, std::int64_t b) { return a / b - (a % b != 0 && (a < 0) != (b < 0)); }

// Seconds since 1970-01-01 00:00:00 on the calendar (not the UTC epoch: no time zone involved).
std::int64_t toSeconds(const DateTime& t) {
    return daysFromCivil(t.year, t.month, t.day) * kSecondsPerDay + t.hour * 3600 + t.minute * 60 + t.second;
}

DateTime fromSeconds(std::int64_t s) {
    DateTime t;
    const std::int64_t days = floorDiv(s, kSecondsPerDay);
    const std::int64_t rest = s - days * kSecondsPerDay;
    civilFromDays(days, t.year, t.month, t.day);
    t.hour = static_cast<int>(rest / 3600);
    t.minute = static_cast<int>(rest / 60 % 60);
    t.second = static_cast<int>(rest % 60);
    return t;
}

// Reads exactly `count` decimal digits at `at`; no sign, no spaces.
bool readDigits(const std::string& text, std::size_t at, int count, int& out) {
    out = 0;
    for (int i = 0; i < count; ++i) {
        const char c = text[at + i];
        if (c < '0' || c > '9') return false;
        out = out * 10 + (c - '0');
    }
    return true;
}

} // namespace

DateTime DateTime::addDays(int days) const {
    DateTime t = *this;
    civilFromDays(daysFromCivil(year, month, day) + days, t.year, t.month, t.day);
    return t;
}

DateTime DateTime::addSeconds(std::int64_t seconds) const { return fromSeconds(toSeconds(*this) + seconds); }

std::int64_t DateTime::secondsSince(const DateTime& earlier) const {
    return toSeconds(*this) - toSeconds(earlier);
}

std::string DateTime::toText() const {
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", year, month, day, hour, minute, second);
    return text;
}

std::optional<DateTime> DateTime::fromText(const std::string& text) {
    // "YYYY-MM-DD HH:MM:SS" and nothing else: a lenient parser would turn a damaged stored date
    // into some other date and quietly hand out (or take away) lives and rewards.
    if (text.size() != 19) return std::nullopt;
    if (text[4] != '-' || text[7] != '-' || text[10] != ' ' || text[13] != ':' || text[16] != ':')
        return std::nullopt;
    DateTime t;
    const bool digits = readDigits(text, 0, 4, t.year) && readDigits(text, 5, 2, t.month) &&
                        readDigits(text, 8, 2, t.day) && readDigits(text, 11, 2, t.hour) &&
                        readDigits(text, 14, 2, t.minute) && readDigits(text, 17, 2, t.second);
    if (!digits) return std::nullopt;
    if (t.year < 1 || t.month < 1 || t.month > 12 || t.day < 1 || t.day > daysInMonth(t.year, t.month))
        return std::nullopt;
    if (t.hour > 23 || t.minute > 59 || t.second > 59) return std::nullopt;
    return t;
}

DateTime Clock::now() const { return systemNow().addSeconds(m_shift); }

void Clock::startAt(DateTime at) { m_shift = at.secondsSince(systemNow()); }

std::int64_t FollowingClock::elapsedSeconds() const {
    return m_elapsed ? static_cast<std::int64_t>(std::floor(m_elapsed())) : 0;
}

DateTime FollowingClock::now() const { return m_start.addSeconds(elapsedSeconds()); }

double FollowingClock::toNextSecond() const {
    if (!m_elapsed) return std::numeric_limits<double>::infinity();
    const double elapsed = m_elapsed();
    return std::floor(elapsed) + 1 - elapsed;
}

double ManualClock::toNextSecond() const { return std::numeric_limits<double>::infinity(); }

double Clock::toNextSecond() const {
    // The system's seconds turn with its real-time clock: the time of day's fraction says when.
    timespec at{};
    if (clock_gettime(CLOCK_REALTIME, &at) != 0) return 1;
    return 1 - double(at.tv_nsec) * 1e-9;
}

void FollowingClock::startAt(DateTime at) { m_start = at.addSeconds(-elapsedSeconds()); }

DateTime Clock::systemNow() const {
    const std::time_t seconds = std::time(nullptr);
    std::tm local{};
    if (!localtime_r(&seconds, &local)) return {};
    // A leap second (tm_sec 60) is folded into the minute's last second: DateTime has no room for it.
    return DateTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                    local.tm_hour,        local.tm_min,     local.tm_sec > 59 ? 59 : local.tm_sec};
}

} // namespace platform
