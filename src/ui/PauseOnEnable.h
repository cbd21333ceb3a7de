#pragma once
#include "platform/behaviour.h"

// The pause window's status keeper: shown, the game pauses; hidden, it goes back to what it was.
class PauseOnEnable final : public platform::Behaviour {
public:
    int lastState = 0;  // a GameState
    void OnPressResume();

private:
    void onEnable() override;
    void onDisable() override;
};
