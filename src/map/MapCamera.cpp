#include "map/MapCamera.h"

#include "platform/camera.h"
#include "platform/engine.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {
// A finger that moves less than this (screen pixels) is tapping, not dragging.
constexpr float kTapSlop = 12;
// Drift stops once it is this slow (screen pixels a frame).
constexpr float kDriftStop = 0.05f;
constexpr float kDriftFriction = 10;
constexpr float kScreenToWorld = 1.0f / 30;
} // namespace

void MapCamera::onStart() {
    for (const char* name : {"MenuSettings", "MenuPlay", "LiveShop", "GemsShop", "Info", "LevelList"})
        if (platform::Object* w = engine().findPath(std::string("Canvas/") + name)) m_blocking.push_back(platform::ref(*w));
    // The scene's own place, unless the map chose one already (the character's level).
    if (!m_placed) m_wanted = object().position().xy();
    object().setPosition(clamped(m_wanted));
}

bool MapCamera::blocked() const {
    for (const platform::Object* w : platform::live(m_blocking))
        if (w->activeInHierarchy()) return true;
    return false;
}

platform::Vec2 MapCamera::clamped(platform::Vec2 at) const {
    const platform::Camera* camera = object().get<platform::Camera>();
    const platform::Input& in = engine().input();
    const float hh = camera ? camera->halfHeight : 0;
    const float hw = camera ? camera->halfWidth(in.screenWidth(), in.screenHeight()) : 0;
    auto axis = [](float v, float low, float size, float half) {
        // A view wider than the bounds shows their middle.
        if (2 * half >= size) return low + size / 2;
        return std::clamp(v, low + half, low + size - half);
    };
    return {axis(at.x, Bounds.x, Bounds.width, hw), axis(at.y, Bounds.y, Bounds.height, hh)};
}

void MapCamera::SetPosition(platform::Vec2 at) {
    m_wanted = at;
    m_placed = true;
    object().setPosition(clamped(at));
}

void MapCamera::scroll(platform::Vec2 at) {
    object().setPosition(clamped(at));
    m_wanted = object().position().xy();
}

void MapCamera::update() {
    const platform::Input& in = engine().input();
    // The bounds follow the window: a turned or resized window shows what the player was looking
    // at, as near as its own bounds allow. Only a change is set: a camera set where it stands would
    // count as moved, and the still map would step its physics for it.
    if (const platform::Vec2 at = clamped(m_wanted); !(at == object().position().xy())) object().setPosition(at);
    if (blocked()) {
        m_dragging = false;
        speed = {};
        return;
    }
    if (in.pressed() && !engine().pressBeganOverWidget()) {
        m_dragging = true;
        m_moved = false;
        speed = {};
        m_lastScreen = m_pressScreen = in.position();
        if (m_drift) stopRoutine(m_drift);
        m_drift = {};
    }
    if (!m_dragging) return;
    const platform::Vec2 now = in.position();
    if (platform::distance(now, m_pressScreen) > kTapSlop) m_moved = true;
    if (m_moved) {
        // The map follows the finger: the world point under it stays under it.
        const platform::Vec2 shift = engine().screenToWorld(m_lastScreen) - engine().screenToWorld(now);
        scroll(object().position().xy() + shift);
        speed = m_lastScreen - now;
    }
    m_lastScreen = now;
    if (!in.held()) {
        m_dragging = false;
        if (m_moved && speed.length() > kDriftStop) m_drift = start(drift());
    }
}

platform::Routine MapCamera::drift() {
    while (speed.length() > kDriftStop) {
        co_await platform::nextFrame();
        if (blocked()) break;
        const float dt = engine().time().frameDeltaTime();
        speed = speed - speed * std::min(dt * kDriftFriction, 1.0f);
        scroll(object().position().xy() + speed * kScreenToWorld);
    }
    speed = {};
}
