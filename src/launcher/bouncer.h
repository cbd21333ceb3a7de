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
    // Slides the bubble into the current slot at `slot`; it can be fired once it is there.
    void bounceToCatapult(platform::Vec3 slot);
    // Marks the bubble as ready to fire.
    void newBall();
    // Arcade play: one place down the board, to the nearest cell below.
    void dropDown();
    bool bouncing() const { return m_bouncing; }

private:
    bool m_bouncing = false;
    platform::Vec3 m_from;
    platform::Vec3 m_target;
    double m_bounceStartedAt = 0;
};
