#include "platform/pacing.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform {

namespace {
// A timer's frame starts this much after the timer ends, so rounding of the sleep cannot make it
// come a hair early and miss the wait by one slow frame.
constexpr double kTimerMargin = 0.001;
} // namespace

void FramePacer::restart(double now) {
    m_due = now;
    m_still = 0;
}

void FramePacer::wake(double now) {
    if (!idle()) return;
    m_due = now;
    m_still = kStillFrames - kWokenFrames;
}

void FramePacer::frameDone(double started, double ended, bool drew, const Engine::Activity& activity, double gameTime) {
    const bool everyFrame = activity.moving && !(activity.nextChange > gameTime);
    if (drew || everyFrame) m_still = 0;
    else if (m_still < kStillFrames) ++m_still;
    m_engineStill = activity.still();
    if (!idle()) {
        m_due += m_period;
        // Far behind after a hitch: start counting again rather than rush to catch up.
        if (ended - m_due > m_period) m_due = ended;
        return;
    }
    double next = activity.nextTimer;
    if (m_engineStill) {
        m_due = std::isfinite(next) ? started + std::max(next - gameTime + kTimerMargin, 0.0)
                                    : std::numeric_limits<double>::infinity();
        return;
    }
    // A change known ahead waits up to a frame period for those that follow it closely, as a frame
    // at the full rate would: two animations out of step, or an animation and a moving body, are
    // drawn in one frame rather than in two.
    if (activity.moving) next = std::min(next, activity.nextChange + m_period);
    m_due = started + std::clamp(next - gameTime + kTimerMargin, 0.0, kIdlePeriod);
}

} // namespace platform
