#include "launcher/InputWrapper.h"

#include "platform/engine.h"

bool InputWrapper::isCursorForCanon() {
    return platform::Engine::exists() && platform::Engine::current().pointerOverWidget();
}

bool InputWrapper::isCursorOverUI() { return isCursorForCanon() || OverSwitch; }
