/*
 * Starts the pandas one after another, loops their idle frames and finally flies them to the goal.
 * RunPandaAnimation calls Anim on each; Fly clears CanAnimation, which ends the idle loop, and
 * sets m_flying, which turns later calls to Anim or Fly into no-ops.
 */
#include "creatures/PandaAnimation.h"

#include "creatures/goalFlight.h"
#include "creatures/ownRandom.h"

#include "bubble/ball.h"
#include "level/creatorBall.h"
#include "platform/curve.h"
#include "platform/engine.h"

namespace {
constexpr double kWakeAfter = 1.0;
constexpr double kWakeStep = 0.02;
constexpr double kFrameTime = 0.05;
constexpr float kFlightTime = 1, kDipTime = 0.35f, kDip = 1;
constexpr float kRemoveAfter = 1.1f;
constexpr float kSpinPerSecond = -600;  // a turn every 0.6 s
} // namespace

platform::Routine creatorBall::RunPandaAnimation() {
    co_await platform::wait(kWakeAfter);
    // The index is checked against the current size after each wait, so the list may change while
    // this routine sleeps.
    for (std::size_t i = 0; i < Pandas.size(); ++i) {
        if (PandaAnimation* panda = Pandas[i].get()) panda->Anim();
        co_await platform::wait(kWakeStep);
    }
}

void PandaAnimation::awake() { m_random = ownRandom(engine()); }

void PandaAnimation::Anim() {
    if (m_flying) return;
    // The bubble is marked even when the panda has no idle frames to play.
    if (::ball* holder = ball.get()) holder->isBallCharacterInBall = true;
    if (!SmallPandaAnimation.empty()) start(idle());
}

platform::Routine PandaAnimation::idle() {
    auto* sprite = object().get<platform::SpriteRenderer>();
    for (;;) {
        for (const std::string& frame : SmallPandaAnimation) {
            // Tested before each frame is set, so an idle loop waking from its pause ends without
            // changing the picture in flight.
            if (!CanAnimation) co_return;
            if (sprite) sprite->sprite = frame;
            co_await platform::wait(kFrameTime);
        }
        co_await platform::wait(m_random.range(0.1f, 1.0f));
    }
}

void PandaAnimation::Fly() {
    if (m_flying) return;
    m_flying = true;
    CanAnimation = false;
    start(flight());
}

platform::Routine PandaAnimation::flight() {
    if (auto* sprite = object().get<platform::SpriteRenderer>()) sprite->sortingLayer = "UI layer";
    platform::Routine flight = ::flyToGoal(platform::ref(object()), {kFlightTime, kDipTime, kDip, kRemoveAfter, kSpinPerSecond});
    co_await flight;
    engine().remove(object());
}
