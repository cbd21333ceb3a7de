#pragma once
// Routines: C++20 coroutines that run on the engine's frame loop.
//
//     platform::Routine ball::settle() {
//         co_await platform::wait(0.5f);        // sums frame times: the first frame at or after 0.5 s
//         co_await platform::nextFixedStep();   // after the next physics step
//         co_await fallDown();                  // another routine, run to its end inline
//     }
//     start(settle());                          // on a behaviour; runs at once up to its first wait
//
// A routine belongs to the behaviour that started it and ends, unfinished, when that behaviour's
// object is removed or deactivated, or when it stops its routines. After every co_await anything
// but `this` may be gone: take parameters by value (Refs, numbers), never by reference, and never
// write a capturing lambda as a coroutine.
#if __has_include(<coroutine>)
#include <coroutine>
#else
// The web build's libc++ 13 has the coroutine library under its experimental name only; clang
// takes it for the standard one through these names.
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::noop_coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
} // namespace std
#endif
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace platform {

namespace detail {
struct Task;
}

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() noexcept {}
    };
    struct promise_type {
        detail::Task* task = nullptr;
        std::coroutine_handle<> continuation;  // the routine awaiting this one, if any
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };

    Routine() = default;
    Routine(Routine&& o) noexcept : m_handle(std::exchange(o.m_handle, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (m_handle) m_handle.destroy();
            m_handle = std::exchange(o.m_handle, {});
        }
        return *this;
    }
    ~Routine() {
        if (m_handle) m_handle.destroy();
    }
    bool valid() const { return static_cast<bool>(m_handle); }

    // co_await on a routine runs it inside the awaiting one until it ends.
    bool await_ready() const noexcept { return !m_handle || m_handle.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume() const noexcept {}

    Handle release() { return std::exchange(m_handle, {}); }

private:
    explicit Routine(Handle h) : m_handle(h) {}
    Handle m_handle;
};

// Identifies a started routine, to stop it or to wait for it. 0 is none.
struct RoutineId {
    std::uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
    bool operator==(const RoutineId&) const = default;
};

namespace detail {
enum class WaitKind { None, Seconds, NextFrame, FixedStep, EndOfFrame, Routine, Condition };

struct Wait {
    WaitKind kind = WaitKind::None;
    double seconds = 0;
    RoutineId other;
    std::function<bool()> condition;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};
} // namespace detail

// Waits until at least `seconds` of frame time have passed; resumes on the first frame at or after.
inline detail::Wait wait(double seconds) { return {detail::WaitKind::Seconds, seconds, {}, {}}; }
inline detail::Wait nextFrame() { return {detail::WaitKind::NextFrame, 0, {}, {}}; }
// Resumes after the physics of the next fixed step and its contact callbacks.
inline detail::Wait nextFixedStep() { return {detail::WaitKind::FixedStep, 0, {}, {}}; }
// Resumes after this frame has been rendered, before removals are applied.
inline detail::Wait endOfFrame() { return {detail::WaitKind::EndOfFrame, 0, {}, {}}; }
// Waits for a routine started elsewhere to end (at once if it already has).
inline detail::Wait waitFor(RoutineId other) { return {detail::WaitKind::Routine, 0, other, {}}; }
// Checked once a frame; resumes on the first frame it holds.
inline detail::Wait waitUntil(std::function<bool()> condition) {
    return {detail::WaitKind::Condition, 0, {}, std::move(condition)};
}

} // namespace platform
