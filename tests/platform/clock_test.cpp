/*
 * Checks the calendar arithmetic and then the clocks that stand on it. The DateTime tests take
 * dates through text, days, seconds and differences, mostly from tables of rows that sit on
 * calendar edges. The clock tests then compare whole DateTime values, so they lean on that
 * arithmetic. The wall clock can only be held between bounds since it moves by itself, the manual
 * one moves when the test advances it, and the following one reads a variable that the test sets
 * as its elapsed time.
 */
#include "platform/clock.h"

#include <gtest/gtest.h>

namespace {

using platform::DateTime;

TEST(DateTime, TextRoundTripsToTheSecond) {
    // Covers the first and last years that four digits can write, a leap day and a date before
    // 1970.
    const DateTime samples[] = {
        {2026, 12, 23, 7, 59, 0}, {2024, 2, 29, 23, 59, 59}, {1, 1, 1, 0, 0, 0}, {9999, 12, 31, 23, 59, 59},
        {1969, 7, 20, 20, 17, 40},
    };
    EXPECT_EQ(DateTime({2026, 12, 23, 7, 59, 0}).toText(), "2026-12-23 07:59:00");
    for (const DateTime& d : samples) {
        std::optional<DateTime> back = DateTime::fromText(d.toText());
        ASSERT_TRUE(back.has_value()) << d.toText();
        EXPECT_EQ(*back, d) << d.toText();
    }
}

// Each row is checked both ways: from plus days gives to, and the difference back is exactly that
// many days of 86400 seconds.
struct DayStep {
    DateTime from;
    int days;
    DateTime to;
};

TEST(DateTime, AddDaysCrossesMonthAndYearEndsAndLeapDays) {
    const DayStep steps[] = {
        {{2026, 1, 31, 10, 0, 0}, 1, {2026, 2, 1, 10, 0, 0}},     // month end, time of day kept
        {{2026, 12, 31, 23, 59, 59}, 1, {2027, 1, 1, 23, 59, 59}},  // year end
        {{2027, 1, 1, 8, 0, 0}, -1, {2026, 12, 31, 8, 0, 0}},     // back over the year end
        {{2024, 2, 28, 0, 0, 0}, 1, {2024, 2, 29, 0, 0, 0}},      // leap year
        {{2023, 2, 28, 0, 0, 0}, 1, {2023, 3, 1, 0, 0, 0}},       // common year
        {{2100, 2, 28, 0, 0, 0}, 1, {2100, 3, 1, 0, 0, 0}},       // century: not leap
        {{2000, 2, 28, 0, 0, 0}, 1, {2000, 2, 29, 0, 0, 0}},      // 400th year: leap
        {{2026, 3, 28, 12, 0, 0}, 2, {2026, 3, 30, 12, 0, 0}},    // over a daylight-saving weekend
        {{2024, 1, 1, 0, 0, 0}, 366, {2025, 1, 1, 0, 0, 0}},
    };
    for (const DayStep& s : steps) {
        EXPECT_EQ(s.from.addDays(s.days), s.to) << s.from.toText() << " + " << s.days;
        EXPECT_EQ(s.to.secondsSince(s.from), std::int64_t{s.days} * 86400) << s.from.toText();
    }
}

TEST(DateTime, AddSecondsCarriesIntoDaysBothWays) {
    EXPECT_EQ(DateTime({2026, 12, 31, 23, 59, 59}).addSeconds(1), DateTime({2027, 1, 1, 0, 0, 0}));
    EXPECT_EQ(DateTime({2027, 1, 1, 0, 0, 0}).addSeconds(-1), DateTime({2026, 12, 31, 23, 59, 59}));
    // A day and an hour back from 1 March 2026 passes 28 February at midnight and ends at 23:00 on
    // the 27th.
    EXPECT_EQ(DateTime({2026, 3, 1, 0, 0, 0}).addSeconds(-86400 - 3600), DateTime({2026, 2, 27, 23, 0, 0}));
}

TEST(DateTime, DifferenceIsNegativeWhenEarlier) {
    const DateTime left{2026, 1, 1, 12, 0, 0};
    const DateTime back{2026, 1, 1, 12, 15, 0};
    EXPECT_EQ(back.secondsSince(left), 900);
    EXPECT_EQ(left.secondsSince(back), -900);
    EXPECT_EQ(DateTime({2025, 12, 31, 23, 0, 0}).secondsSince(left), -13 * 3600);
}

// Several rows are exactly 19 characters long, as a good text is, so a length check alone can't
// refuse them; the last rows of proper shape fail only on their ranges.
TEST(DateTime, UnreadableTextsAreNothing) {
    const char* cases[] = {
        "",
        "2026-01-01",
        "2026-01-01 00:00",
        " 2026-01-01 00:00:00",
        "2026-01-01 00:00:00 ",
        "2026-01-01T00:00:00",
        "2026/01/01 00:00:00",
        "2026-1-01 00:00:00",
        "2026-01-01 0:00:000",
        "+026-01-01 00:00:00",
        "2026-01-01 00:00:0a",
        "2026-01-01 -1:00:00",
        "0000-01-01 00:00:00",
        "2026-00-10 00:00:00",
        "2026-13-01 00:00:00",
        "2026-01-00 00:00:00",
        "2026-01-32 00:00:00",
        "2026-04-31 00:00:00",
        "2026-02-29 00:00:00",  // not a leap year
        "2100-02-29 00:00:00",  // nor is a century
        "2026-01-01 24:00:00",
        "2026-01-01 23:60:00",
        "2026-01-01 23:59:60",
        "01/01/2026 00:00:00",
        "garbage that is 19c",
    };
    for (const char* text : cases) EXPECT_FALSE(DateTime::fromText(text).has_value()) << '"' << text << '"';
    // The explicit length of 20 keeps the trailing NUL in the string. Passed as a C string, the
    // text would end before it and be a valid date.
    EXPECT_FALSE(DateTime::fromText(std::string("2026-01-01 00:00:00\0", 20)).has_value());
}

TEST(Clock, NowIsAValidLocalDate) {
    const DateTime now = platform::Clock().now();
    EXPECT_GE(now.year, 2024);
    // An unreadable text gives an empty optional, which never equals a date, so this also proves
    // that the text was read.
    EXPECT_EQ(DateTime::fromText(now.toText()), now);
}

TEST(ManualClock, MovesOnlyWhenTold) {
    platform::ManualClock clock({2026, 12, 31, 23, 0, 0});
    EXPECT_EQ(clock.now(), DateTime({2026, 12, 31, 23, 0, 0}));
    clock.advance(3600);
    EXPECT_EQ(clock.now(), DateTime({2027, 1, 1, 0, 0, 0}));
}

TEST(Clock, StartsWhereToldAndRunsOnFromThere) {
    // The wall clock moves on its own: allow the second it may tick meanwhile.
    platform::Clock clock;
    const DateTime at{2030, 6, 1, 12, 0, 0};
    clock.startAt(at);
    EXPECT_LE(clock.now().secondsSince(at), 1);
    EXPECT_GE(clock.now().secondsSince(at), 0);
    clock.shift(-86400);
    EXPECT_LE(clock.now().secondsSince(at.addDays(-1)), 1);
}

TEST(FollowingClock, MovesWithTheGamesTimeAndWhenShifted) {
    double elapsed = 0;
    platform::FollowingClock clock({2026, 12, 24, 23, 59, 59}, [&elapsed] { return elapsed; });
    EXPECT_EQ(clock.now(), DateTime({2026, 12, 24, 23, 59, 59}));
    elapsed = 0.99;
    EXPECT_EQ(clock.now(), DateTime({2026, 12, 24, 23, 59, 59})) << "whole seconds only";
    // 1.5 holds one whole second, enough to carry 23:59:59 over midnight into the next day.
    elapsed = 1.5;
    EXPECT_EQ(clock.now(), DateTime({2026, 12, 25, 0, 0, 0}));
    clock.shift(-3600);
    EXPECT_EQ(clock.now(), DateTime({2026, 12, 24, 23, 0, 0}));
    clock.startAt({2027, 1, 1, 0, 0, 0});
    EXPECT_EQ(clock.now(), DateTime({2027, 1, 1, 0, 0, 0}));
    // Only 59.7 s lie between the readings 1.5 and 61.2, yet a full minute is due: the seconds
    // turn where the reading itself is whole, 61 - 1 = 60, not a whole second after startAt was
    // called.
    elapsed = 61.2;
    EXPECT_EQ(clock.now(), DateTime({2027, 1, 1, 0, 1, 0}));
}

} // namespace
