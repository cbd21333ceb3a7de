#pragma once
// The local clock and calendar.
namespace platform {

class Clock {
public:
    virtual ~Clock() = default;
};

} // namespace platform
