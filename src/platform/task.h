#pragma once
// The scheduler's record of one started routine. Internal to the engine.
#include "platform/ref.h"
#include "platform/routine.h"

namespace platform::detail {

struct Task {
    std::uint64_t id = 0;
    HandleId owner;                 // the behaviour that started it
    Routine::Handle root;           // destroyed with the task; owns the inline children
    std::coroutine_handle<> leaf;   // the innermost routine, where the chain resumes
    Wait wait;
    double until = 0;               // Seconds: resume at or after this time
    std::uint64_t frameStamp = 0;   // frame of the wait: resume in a later frame
    std::uint64_t fixedStamp = 0;   // fixed step of the wait: resume in a later one
    bool onFixedStep = false;       // Seconds asked inside a fixed step: resumes in one
    bool endOfThisFrame = false;  // EndOfFrame asked before step 8 of the frame: this frame's
    bool finished = false;
    bool stop = false;              // stop asked while running: destroy once it returns
    int running = 0;
    bool dead() const { return !root; }
};

} // namespace platform::detail
