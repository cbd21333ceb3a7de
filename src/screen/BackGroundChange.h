#pragma once
// The play backdrop by level: a new picture every five levels, the cycle of four starting again
// every twenty levels.
#include "platform/behaviour.h"

#include <string>
#include <vector>

class BackGroundChange final : public platform::Behaviour {
public:
    static constexpr int maxStageBackGround = 20;
    std::vector<std::string> backgrounds;  // at least four sprites
    // Which picture level n shows (an index into backgrounds).
    static int pictureFor(int level);

private:
    void awake() override;
};
