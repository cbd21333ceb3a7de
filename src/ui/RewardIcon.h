#pragma once
#include "platform/behaviour.h"

#include <string>
#include <vector>

// Shows entry i of `sprites` on its own image or sprite when told i.
class RewardIcon final : public platform::Behaviour {
public:
    std::vector<std::string> sprites;
    void SetIconSprite(int i);
};
