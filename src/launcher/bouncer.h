#pragma once
// Moves a bubble along the launcher queue: the slide into the current slot, and one place down the
// board in arcade play.
#include "platform/behaviour.h"
#include "platform/math.h"

class bouncer final : public platform::Behaviour {
public:
    // Template setting: the horizontal offset of the cell one place down (0 when unset).
    float offset = 0;

    void Initialize();
    void bounceToCatapult(platform::Vec3 slot);
    void newBall();
    void dropDown();
};
