/*
 * Each enabling starts a routine that waits, then deactivates the object.
 */
#include "ui/AutoDestroy.h"

void AutoDestroy::onEnable() { start(hideLater()); }

platform::Routine AutoDestroy::hideLater() {
    co_await platform::wait(AutoTime);
    object().setActive(false);
}
