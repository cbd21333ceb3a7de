#pragma once
// The goal icon beside the HUD's goal count: the picture of the level's goal.
#include "platform/behaviour.h"

#include <string>
#include <vector>

class TargetSpriteSolver final : public platform::Behaviour {
public:
    // By mode: clear the top, rescue the centre, free the pandas, free the keys.
    std::vector<std::string> sprites{"bamboo", "panda", "smallpanda", "key"};

private:
    void onStart() override;
};
