/*
 * Erases the store, then flushes it in the same call.
 */
#include "ui/PlayerPrefsTools.h"

#include "platform/engine.h"
#include "platform/store.h"

void PlayerPrefsTools::DeleteAll() {
    engine().store().removeAll();
    engine().store().flush();
}
