#pragma once
#include "platform/behaviour.h"

#include <string>

// "LEVEL " and the chosen level, written once when it starts.
class LevelNameGetter final : public platform::Behaviour {
private:
    void onStart() override;
};

// "LEVEL {0}" with the chosen level, written each time it is shown.
class LoadLevelCurrent final : public platform::Behaviour {
public:
    std::string format = "LEVEL {0}";

private:
    void onEnable() override;
};
