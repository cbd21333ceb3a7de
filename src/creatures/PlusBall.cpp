/*
 * Flies the pickup along two position curves and raises both move counters when the time is up.
 * PlayAnim can come directly or as a message; m_started keeps a second call from paying twice.
 */
#include "creatures/PlusBall.h"

#include "level/LevelData.h"
#include "platform/engine.h"

namespace {
constexpr float kFlightTime = 0.3f;
}

void PlusBall::PlayAnim() {
    if (m_started) return;
    m_started = true;
    start(flight());
}

bool PlusBall::onMessage(std::string_view message) {
    if (message != "PlayAnim") return false;
    PlayAnim();
    return true;
}

platform::Routine PlusBall::flight() {
    const platform::Vec3 from = object().position();
    platform::Vec3 to = from;
    // Without a cannon the end point stays the start, and the move is still paid.
    if (platform::Object* slot = engine().find("boxCatapult")) to = slot->position();
    // Out to the side first, so the pickups are seen leaving the board.
    const platform::Curve x{{0, from.x}, {0.15f, from.x > 1 ? 1.0f : -1.0f}, {kFlightTime, to.x}};
    const platform::Curve y{{0, from.y}, {0.2f, to.y - 1}, {kFlightTime, to.y}};
    const double t0 = engine().time().time();
    for (;;) {
        const float t = float(engine().time().time() - t0);
        object().setPosition(platform::Vec3{x.evaluate(t), y.evaluate(t), from.z});
        if (t > kFlightTime) break;
        co_await platform::nextFrame();
    }
    LevelData::limitAmount += 1;
    LevelData::limitAmountDisplay += 1;
    engine().remove(object());
}
