#pragma once
// The map's camera: the map follows a dragging finger, drifts on after the finger lifts and never
// shows anything outside its bounds. While a window that covers the map is open the map stays put.
#include "platform/behaviour.h"
#include "platform/input.h"

#include <vector>

class MapCamera final : public platform::Behaviour {
public:
    platform::Rect Bounds;  // world rectangle the view stays inside (scene setting)
    // Drift left after the finger lifts, in screen pixels a frame.
    platform::Vec2 speed;

    // Moves the camera to a point, or as near as the bounds allow; a later change of the screen's
    // shape brings it back as near to that point as the new bounds allow.
    void SetPosition(platform::Vec2 at);
    platform::Vec2 clamped(platform::Vec2 at) const;
    bool dragging() const { return m_dragging; }
    // Whether the finger has moved far enough for a drag rather than a tap.
    bool movedSincePress() const { return m_moved; }

private:
    void onStart() override;
    void update() override;
    bool blocked() const;
    platform::Routine drift();
    // A move by the finger: the point to come back to is where the map stopped.
    void scroll(platform::Vec2 at);
    std::vector<platform::Ref<platform::Object>> m_blocking;
    platform::Vec2 m_lastScreen, m_pressScreen;
    platform::Vec2 m_wanted;
    bool m_placed = false;
    bool m_dragging = false;
    bool m_moved = false;
    platform::RoutineId m_drift;
};
