/*
 * Hands control between nested routines by symmetric transfer and keeps the task's `leaf` on the
 * innermost one as they nest, end and wait.
 */
#include "platform/routine.h"

#include "platform/engine.h"
#include "platform/task.h"

#include <cassert>

namespace platform {

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    promise_type& p = h.promise();
    if (p.continuation) {
        if (p.task) p.task->leaf = p.continuation;
        return p.continuation;
    }
    // No routine awaits this one, so the whole task is done.
    if (p.task) p.task->finished = true;
    return std::noop_coroutine();
}

std::coroutine_handle<> Routine::await_suspend(Handle parent) noexcept {
    promise_type& child = m_handle.promise();
    // Set before the child runs, because its own waits find the task here.
    child.task = parent.promise().task;
    child.continuation = parent;
    if (child.task) child.task->leaf = m_handle;
    return m_handle;
}

namespace detail {
void Wait::await_suspend(Routine::Handle h) {
    Task* task = h.promise().task;
    assert(task && "a routine must be started on a behaviour before it can wait");
    task->leaf = h;
    Engine::current().registerWait(*task, *this);
}
} // namespace detail

} // namespace platform
