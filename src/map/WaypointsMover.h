#pragma once
// Carries its object (the map's character) along the path, a polyline of waypoints through every
// level, from one point on it to another in a given time. The walk is a routine, so the frames it
// needs keep coming while it runs.
#include "platform/behaviour.h"
#include "platform/event.h"

#include <vector>

class WaypointsMover final : public platform::Behaviour {
public:
    std::vector<platform::Vec2> Waypoints;  // scene setting, from the first level to the last
    // Walking speed for walks given no time (world units a second).
    float Speed = 3.0f;

    // Puts the object on a point at once, ending any walk.
    void Place(platform::Vec2 at);
    // Walks from one point to another along the path, taking `seconds` (by Speed when 0 or less).
    void Move(platform::Vec2 from, platform::Vec2 to, float seconds = 0);
    bool IsMoving() const { return m_moving; }
    // How far along the path a point lies (its nearest waypoint's distance from the first one).
    float along(platform::Vec2 point) const;
    platform::Vec2 pointAt(float distance) const;
    // Raised once when a walk ends at its destination.
    platform::Event<> arrived;

private:
    platform::Routine walk(float from, float to, float seconds);
    void faceTo(float direction);
    platform::RoutineId m_walk;
    bool m_moving = false;
};
