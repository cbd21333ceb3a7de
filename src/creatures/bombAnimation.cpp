#include "creatures/bombAnimation.h"

#include "platform/engine.h"
#include "platform/render.h"

namespace {
constexpr float kFrameTime = 0.02f;
}

void bombAnimation::onStart() { Anim(); }

void bombAnimation::Anim() {
    stopRoutine(m_running);
    m_running = start(frames());
}

platform::Routine bombAnimation::frames() {
    // Pictures by the time since the start, not one wait each: a frame of the game is often longer
    // than a picture, and the explosion must last its 0.02 s a picture at any frame rate.
    const double t0 = engine().time().time();
    for (;;) {
        const auto shown = std::size_t((engine().time().time() - t0) / kFrameTime + 1e-4);
        if (shown >= bombAnimationSprite.size()) break;
        if (auto* sprite = object().get<platform::SpriteRenderer>()) sprite->sprite = bombAnimationSprite[shown];
        co_await platform::nextFrame();
    }
    engine().remove(object());
}
