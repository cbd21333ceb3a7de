#pragma once
// An explosion drawn as a sequence of pictures, 0.02 s each; the object goes with the last one.
#include "platform/behaviour.h"

#include <string>
#include <vector>

class bombAnimation final : public platform::Behaviour {
public:
    std::vector<std::string> bombAnimationSprite;

    // Starts the explosion again from its first picture.
    void Anim();

private:
    void onStart() override;
    platform::Routine frames();
    platform::RoutineId m_running;
};
