#pragma once
#include "platform/behaviour.h"
#include "platform/routine.h"

#include <string>
#include <vector>

// Steps through `SmallPandaAnimation` every 0.05 s on its sprite and image; after the last frame
// it starts over after a random rest of 0.1 to 1 s. Stops at a step where `CanAnimation` is off.
class PlayAnimation final : public platform::Behaviour {
public:
    std::vector<std::string> SmallPandaAnimation;
    bool CanAnimation = true;
    void Anim();
    int frame() const { return m_frame; }

private:
    void onStart() override;
    platform::Routine run();
    void show();
    int m_frame = 0;
    platform::RoutineId m_running{};
};
