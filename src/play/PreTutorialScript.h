#pragma once
// The goal introduction panel: shows the explanation of the level's goal, then lets play begin.
#include "platform/behaviour.h"

class PreTutorialScript final : public platform::Behaviour {
private:
    void onEnable() override;
    platform::Routine letPlay();
};
