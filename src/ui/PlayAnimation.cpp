#include "ui/PlayAnimation.h"

#include "platform/engine.h"
#include "ui/picture.h"

namespace {
constexpr float kFrameSeconds = 0.05f, kRestMin = 0.1f, kRestMax = 1.0f;
} // namespace

void PlayAnimation::onStart() { Anim(); }

void PlayAnimation::Anim() {
    if (isRunning(m_running)) return;
    m_running = start(run());
}

void PlayAnimation::show() {
    if (!SmallPandaAnimation.empty()) setPicture(object(), SmallPandaAnimation[std::size_t(m_frame)]);
}

platform::Routine PlayAnimation::run() {
    while (!SmallPandaAnimation.empty()) {
        co_await platform::wait(kFrameSeconds);
        if (!CanAnimation) co_return;
        m_frame = (m_frame + 1) % int(SmallPandaAnimation.size());
        show();
        // Back at the first frame: a rest, so that a row of them does not blink in step.
        if (m_frame == 0) co_await platform::wait(engine().random().range(kRestMin, kRestMax));
    }
}
