/*
 * Depending on hideObject, either schedules one removal at start or counts fixed steps and
 * switches the object off.
 */
#include "creatures/DestroyByTime.h"

#include "platform/engine.h"

void DestroyByTime::onStart() {
    if (!hideObject) engine().remove(object(), destroyTime);
}

void DestroyByTime::fixedUpdate() {
    if (!hideObject) return;
    elapsedTime += engine().time().fixedDeltaTime();
    if (elapsedTime < destroyTime) return;
    elapsedTime = 0;
    object().setActive(false);
}
