// The web build reads numbers with platform::fromCharsPortable (its library has no floating-point
// from_chars): it must take and refuse exactly what std::from_chars does, and stop where it stops.
#include "platform/numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

namespace {

TEST(FromCharsPortable, ReadsAndStopsAsTheStandardDoes) {
    const char* cases[] = {
        "0", "-0", "12", "-3.5", "3.", ".5", "1e3", "1E-2", "2.5e+7", "6.02e23", "0.000001",
        "1e", "1e+", "2.5ex", "1.5.5", "0x1A", "07", "12abc", "-", ".", "", " 1", "+1", "\t2", "e5",
        "inf", "-INF", "infinity", "infinit", "nan", "NaN(123)", "nan(", "nanx", "1e400", "-1e400",
        "123456789012345678901234567890", "0.1", "1,5",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(std::string("\"") + text + "\"");
        const char* last = text + std::strlen(text);
        double expected = 42, got = 42;
        const auto want = std::from_chars(text, last, expected);
        const auto have = platform::fromCharsPortable(text, last, got);
        EXPECT_EQ(have.ec, want.ec);
        EXPECT_EQ(have.ptr - text, want.ptr - text);
        if (std::isnan(expected)) EXPECT_TRUE(std::isnan(got));
        else EXPECT_EQ(got, expected);
    }
}

} // namespace
