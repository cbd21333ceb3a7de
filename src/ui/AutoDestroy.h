#pragma once
#include "platform/behaviour.h"
#include "platform/routine.h"

// Switches its object off `AutoTime` seconds after each time it is switched on.
class AutoDestroy final : public platform::Behaviour {
public:
    float AutoTime = 3;

private:
    void onEnable() override;
    platform::Routine hideLater();
};
