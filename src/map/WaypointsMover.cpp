/*
 * Walks by sliding a single number, the distance from the first waypoint, and turning it back into
 * a position each frame. Move converts both end points with along, and the walk routine eases
 * between them through pointAt; a falling distance walks the path backward. Place ends a running
 * walk without raising arrived, and Move calls it first, so two walks never run together.
 */
#include "map/WaypointsMover.h"

#include "platform/engine.h"
#include "platform/render.h"

#include <algorithm>
#include <cmath>

namespace {
// Eases in and out, so the character sets off and arrives gently.
float smooth(float t) { return t * t * (3 - 2 * t); }
} // namespace

float WaypointsMover::along(platform::Vec2 point) const {
    float best = 1e30f, at = 0, run = 0;
    for (std::size_t i = 0; i < Waypoints.size(); ++i) {
        if (i > 0) run += platform::distance(Waypoints[i - 1], Waypoints[i]);
        const float d = platform::distance(Waypoints[i], point);
        // Strictly less, so of two equally near waypoints the earlier one counts.
        if (d < best) {
            best = d;
            at = run;
        }
    }
    return at;
}

platform::Vec2 WaypointsMover::pointAt(float distance) const {
    if (Waypoints.empty()) return object().position().xy();
    float left = std::max(distance, 0.0f);
    for (std::size_t i = 1; i < Waypoints.size(); ++i) {
        const float piece = platform::distance(Waypoints[i - 1], Waypoints[i]);
        // On (0,0), (3,0), (3,4) a distance of 5 uses up the first piece and lands halfway along
        // the second, at (3,2). Repeated waypoints make a piece of length 0, which must not be
        // divided by.
        if (left <= piece && piece > 0) return platform::lerp(Waypoints[i - 1], Waypoints[i], left / piece);
        left -= piece;
    }
    return Waypoints.back();
}

void WaypointsMover::Place(platform::Vec2 at) {
    if (m_moving) stopRoutine(m_walk);
    m_moving = false;
    object().setPosition(at);
}

void WaypointsMover::Move(platform::Vec2 from, platform::Vec2 to, float seconds) {
    Place(from);
    const float a = along(from), b = along(to);
    // 12 units at speed 3 would take 4 seconds and is cut to 3.
    if (seconds <= 0) seconds = std::clamp(std::abs(b - a) / std::max(Speed, 0.01f), 0.3f, 3.0f);
    m_moving = true;
    m_walk = start(walk(a, b, seconds));
}

void WaypointsMover::faceTo(float direction) {
    if (std::abs(direction) < 1e-4f) return;
    for (platform::Object* c : object().children())
        if (auto* s = c->get<platform::SpriteRenderer>()) s->flipX = direction < 0;
}

platform::Routine WaypointsMover::walk(float from, float to, float seconds) {
    float t = 0;
    platform::Vec2 last = pointAt(from);
    while (t < seconds) {
        co_await platform::nextFrame();
        t += engine().time().deltaTime();
        const platform::Vec2 p = pointAt(platform::lerp(from, to, smooth(std::min(t / seconds, 1.0f))));
        faceTo(p.x - last.x);
        last = p;
        object().setPosition(p);
    }
    // Cleared before the event, so a listener that calls Move doesn't make Place stop the routine
    // still raising it.
    m_moving = false;
    arrived.raise();
}
