#pragma once
// The flight of a goal item to the goal icon at the top left: a dip, then up and across, spinning.
#include "platform/ref.h"
#include "platform/routine.h"

namespace platform {
class Object;
}

struct GoalFlight {
    float flightTime = 0.5f;  // seconds to reach the goal icon
    float dipTime = 0.2f;     // when the dip is lowest
    float dip = 1;            // how far it first drops
    float endAfter = 0.6f;    // the routine ends after this long (the caller then removes the item)
    float spinPerSecond = -600;  // degrees, by frame time: the same turn at any frame rate
};

inline constexpr float kGoalIconX = -3, kGoalIconY = 6;

// Flies the object along cubic Hermite curves to the goal icon; ends early if the object goes.
platform::Routine flyToGoal(platform::Ref<platform::Object> item, GoalFlight shape);
