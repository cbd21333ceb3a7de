/*
 * Each call raises the counter at once and leaves a routine on the controller to lower it 0.2 s
 * later.
 */
#include "creatures/soundWindow.h"

#include "play/mainscript.h"
#include "platform/engine.h"

namespace {
constexpr float kSoundWindow = 0.2f;

platform::Routine countDown(platform::Ref<mainscript> owner, int mainscript::*counter) {
    co_await platform::wait(kSoundWindow);
    if (mainscript* m = owner.get()) --(m->*counter);
}
} // namespace

bool countSound(int mainscript::*counter, int atOnce) {
    mainscript* m = mainscript::Instance;
    if (!m) return false;
    ++(m->*counter);
    m->start(countDown(platform::ref(m), counter));
    // A refused sound stays counted too, until its own countdown ends.
    return m->*counter <= atOnce;
}
