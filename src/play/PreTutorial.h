#pragma once
// The goal picture window: a picture of what the level asks, closed by the player.
#include "platform/behaviour.h"

#include <string>
#include <vector>

class PreTutorial final : public platform::Behaviour {
public:
    std::vector<std::string> pictures;  // by mode

    // The close action: play resumes.
    void Stop();

private:
    void onEnable() override;
};
