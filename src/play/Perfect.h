#pragma once
// The praise banner after a big pop: a picture drawn from its list, gone again 2 s later.
#include "platform/behaviour.h"

#include <string>
#include <vector>

class Perfect final : public platform::Behaviour {
public:
    std::vector<std::string> images;

private:
    void onEnable() override;
    platform::Routine hideLater();
};
