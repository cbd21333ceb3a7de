#pragma once
// When a window loop starts its next frame. While anything changes every frame, every frame period
// (1/60 s unless set); once the picture has stayed as foreseen for a while and the engine has
// nothing going every frame, when the next thing is due: a routine's wait or a delayed removal
// ends, a countdown's next figure (Engine::wakeAt), a change known ahead (a frame animation's next
// picture, the physics step that moves a body). While such changes or fixed-step behaviours go
// on, at least a dozen times a second: the game sees those slow frames as long ones, so nothing it
// counts falls behind the wall clock. With nothing of that kind the window sleeps until the next
// timer, or until an event when there is none (asleep()), and hands the time it slept to the
// engine at once (Engine::passIdle), so the frame after it is one frame long.
//
// Pure arithmetic on the times it is given, so tests drive it without a window.
#include "platform/engine.h"

namespace platform {

class FramePacer {
public:
    static constexpr double kPeriod = 1.0 / 60;

    // The length of a frame while anything moves (`--fps`); kPeriod unless set.
    explicit FramePacer(double period = kPeriod) : m_period(period) {}
    double period() const { return m_period; }
    // Below the window's hitch clamp (0.1 s), so a slow frame's time is never cut short.
    static constexpr double kIdlePeriod = 1.0 / 12;
    // Half a second of unchanged pictures before slowing down: a detail that blinks now and then
    // keeps the full rate while it does.
    static constexpr int kStillFrames = 30;
    // After an event that woke it, this many still frames slow it down again: an event that
    // changes nothing (the pointer passing, the focus coming) costs a tenth of a second of frames,
    // and one that does change the picture or sets something going keeps the full rate as always.
    static constexpr int kWokenFrames = 6;

    // Starts counting again at wall time `now` (seconds): the next frame is due at once.
    void restart(double now);
    // A frame that started at wall time `started` and ended at `ended` has run; `drew` tells
    // whether its picture differed from the one on screen other than as the engine foresaw,
    // `activity` and `gameTime` are the engine's after it.
    void frameDone(double started, double ended, bool drew, const Engine::Activity& activity, double gameTime);
    // Wall time at which the next frame should start.
    double due() const { return m_due; }
    // Slow frames: an event should start the next frame at once.
    bool idle() const { return m_still >= kStillFrames; }
    // Idle with the engine still (Engine::Activity::still): the wait till due() holds nothing.
    bool asleep() const { return idle() && m_engineStill; }
    // Input or a window event came while idle: the next frame starts at `now`, at the full rate.
    void wake(double now);

private:
    double m_period;
    double m_due = 0;
    int m_still = 0;
    bool m_engineStill = false;
};

} // namespace platform
