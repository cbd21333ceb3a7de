#pragma once
#include "platform/behaviour.h"

// A button's handler that erases the whole store.
class PlayerPrefsTools final : public platform::Behaviour {
public:
    void DeleteAll();
};
