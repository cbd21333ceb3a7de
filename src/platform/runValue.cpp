#include "platform/runValue.h"

#include <vector>

namespace platform {

namespace {
// Made by the first enrolment of a thread, so it outlives the values of that thread.
std::vector<std::function<void()>>& enrolled() {
    thread_local std::vector<std::function<void()>> resets;
    return resets;
}
} // namespace

void RunValues::enrol(std::function<void()> reset) { enrolled().push_back(std::move(reset)); }

void RunValues::resetAll() {
    for (const std::function<void()>& reset : enrolled()) reset();
}

std::size_t RunValues::count() { return enrolled().size(); }

} // namespace platform
