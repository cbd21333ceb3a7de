#pragma once
// The local clock and calendar. Game code reads dates only from here; tests set a manual clock.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace platform {

// A local date and time to the second.
//
// Adding and differences are calendar arithmetic (proleptic Gregorian, every day 86400 s), not
// time-zone conversions: a day added across a daylight-saving change is still the same wall-clock
// time the next day, and results do not depend on the machine's zone. Fields are expected valid
// (fromText and Clock::now only ever make valid ones); toText is meant for years 1 to 9999.
struct DateTime {
    int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0;
    bool operator==(const DateTime&) const = default;

    DateTime addDays(int days) const;
    DateTime addSeconds(std::int64_t seconds) const;
    // Seconds from `earlier` to this (negative if this is before it).
    std::int64_t secondsSince(const DateTime& earlier) const;
    // "2026-12-23 07:59:00"; fromText reads exactly that form back (years 0001-9999, real days of
    // the month, 00:00:00 to 23:59:59) and reports anything else, even with a stray space, as nothing.
    std::string toText() const;
    static std::optional<DateTime> fromText(const std::string& text);
};

class Clock {
public:
    virtual ~Clock() = default;
    // The local date and time now (the system's clock and time zone), moved by what shift() and
    // startAt() asked for.
    virtual DateTime now() const;
    // Seconds until now() next moves on by itself: what shows a date or a countdown by this clock
    // changes then and not before (infinity for a clock that only moves when told).
    virtual double toNextSecond() const;
    // Moves the clock by `seconds` (negative sets it back), as a player changing the device's
    // date would; the clock keeps running from there.
    virtual void shift(std::int64_t seconds) { m_shift += seconds; }
    // Sets the clock to `at`; it keeps running from there.
    virtual void startAt(DateTime at);

protected:
    DateTime systemNow() const;

private:
    std::int64_t m_shift = 0;
};

// A clock that starts at a given moment and moves only with the game's own time (and shift()):
// a headless run that starts from a date plays the same every time.
class FollowingClock final : public Clock {
public:
    // `elapsed` gives the seconds the game has run.
    FollowingClock(DateTime start, std::function<double()> elapsed) : m_start(start), m_elapsed(std::move(elapsed)) {}
    DateTime now() const override;
    double toNextSecond() const override;
    void shift(std::int64_t seconds) override { m_start = m_start.addSeconds(seconds); }
    void startAt(DateTime at) override;

private:
    DateTime m_start;
    std::function<double()> m_elapsed;
    std::int64_t elapsedSeconds() const;
};

// A clock that only moves when told to.
class ManualClock final : public Clock {
public:
    explicit ManualClock(DateTime start = {2026, 1, 1, 12, 0, 0}) : m_now(start) {}
    DateTime now() const override { return m_now; }
    double toNextSecond() const override;
    void set(DateTime at) { m_now = at; }
    void advance(std::int64_t seconds) { m_now = m_now.addSeconds(seconds); }
    void shift(std::int64_t seconds) override { advance(seconds); }
    void startAt(DateTime at) override { set(at); }

private:
    DateTime m_now;
};

} // namespace platform
