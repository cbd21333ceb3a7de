#pragma once
// The goal icon of a window (level start, game over): the picture and caption of a level's mode,
// read from that level's file.
#include "platform/behaviour.h"

#include <string>
#include <vector>

class TargetIcon final : public platform::Behaviour {
public:
    std::vector<std::string> targets;                          // one sprite per mode
    std::vector<platform::Ref<platform::Object>> textInfor;    // one caption per mode

    void SetTarget(int level);
    void SetIcon(int mode);
    // The value of the last "MODE " line of a level text, 0 when it has none.
    static int modeOf(const std::string& levelText);
};
