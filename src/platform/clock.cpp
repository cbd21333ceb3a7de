// Placeholder until the calendar lands.
#include "platform/clock.h"

namespace platform {
DateTime DateTime::addDays(int) const { return *this; }
DateTime DateTime::addSeconds(std::int64_t) const { return *this; }
std::int64_t DateTime::secondsSince(const DateTime&) const { return 0; }
std::string DateTime::toText() const { return {}; }
std::optional<DateTime> DateTime::fromText(const std::string&) { return std::nullopt; }
DateTime Clock::now() const { return {}; }
} // namespace platform
