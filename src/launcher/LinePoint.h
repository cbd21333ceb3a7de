#pragma once
// One dot of the aim line. It creeps along its stretch of the line toward the next dot and starts
// over, so the line seems to flow toward where the shot goes; and it can tell whether it touches
// a bubble and which free cell lies under it.
#include "platform/behaviour.h"
#include "platform/math.h"

#include <vector>

class Grid;

class LinePoint final : public platform::Behaviour {
public:
    static constexpr float maxRadius = 0.23f;
    int nextWayPoint = 0;
    float speed = 1.25f;  // world units a second
    platform::Vec2 startPoint, nextPoint;
    platform::Ref<platform::Object> EndBar;
    float radius = 0.23f;
    platform::Ref<platform::Object> boxSecond;  // the waiting launcher slot, never a landing

    // The dot touches a bubble the shot would stop at, or the top border.
    bool ScanBall();
    // The nearest free cell under the dot becomes the landing cell; the ghost moves there. With no
    // free cell under it the earlier prediction stands (and the answer is false).
    bool ScanMeshPlaceBall();
    // The same for a spot the line looked at beyond its dots.
    static bool placeLandingAt(platform::Engine& engine, platform::Vec2 at);

    // The same two tests at any point, changing nothing (the bot reads predictions with them).
    static bool touchesAt(platform::Engine& engine, platform::Vec2 at, float probeRadius, const Grid* waiting,
                          bool* topBorder = nullptr);
    // The first of `points` (in order) at which touchesAt() holds, or -1. The same answer as
    // asking at every point, with far fewer queries where the line crosses open space.
    static int firstTouch(platform::Engine& engine, const std::vector<platform::Vec2>& points, float probeRadius,
                          const Grid* waiting);
    // The free cell within 0.15 of `at`, nearest first; at the top border or by water the nearest
    // within a cell's pitch. A cell held by water counts as free.
    static Grid* freeCellAt(platform::Engine& engine, platform::Vec2 at);

private:
    void onStart() override;
    void update() override;

    float m_travelled = 0;  // along the stretch; kept when the line is laid again, so the creep runs on
};
