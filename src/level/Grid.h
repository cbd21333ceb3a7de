#pragma once
// A lattice cell (and, with the same component, a launcher slot). A cell knows its row `x`, its
// column `y` and the bubble resting in it; a cell whose occupant was removed is free.
#include "platform/behaviour.h"
#include "platform/event.h"

class ball;

class Grid : public platform::Behaviour {
public:
    platform::Ref<ball> busy;
    platform::Ref<platform::Object> boxSecond;    // launcher slots only
    platform::Ref<platform::Object> boxCatapult;  // launcher slots only
    int x = 0;  // row
    int y = 0;  // column

    static thread_local bool stillHaveBalls;
    static inline thread_local platform::Event<> onCreateBall;

};
