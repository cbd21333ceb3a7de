/*
 * Combines the engine's pointer test with the swap control's flag; without an engine the pointer
 * test is false.
 */
#include "launcher/InputWrapper.h"

#include "launcher/Button.h"
#include "platform/engine.h"

bool InputWrapper::isCursorOverUI() { return isCursorForCanon() || Button::OverSwitch; }

bool InputWrapper::isCursorForCanon() {
    return platform::Engine::exists() && platform::Engine::current().pointerOverWidget();
}
