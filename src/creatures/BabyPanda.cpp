/*
 * Moves and animates a baby panda through coroutines: a fall to a random landing spot, a squash
 * that sheds its wrapping, then idling, cheering or sobbing by swapping sprite frames. DropBaby()
 * and the PlayAnim calls go through play(), which keeps one top-level routine per baby in
 * m_running. A fall awaits press(), which in turn awaits normal().
 * creatorBall::PlayBabyAnimations() switches the whole group at once.
 */
#include "creatures/BabyPanda.h"

#include "creatures/ownRandom.h"

#include "level/LevelData.h"
#include "level/creatorBall.h"
#include "platform/curve.h"
#include "platform/engine.h"
#include "platform/render.h"

#include <algorithm>

namespace {
constexpr float kFrameTime = 0.05f;
constexpr float kDepthStep = 0.5f;
constexpr float kDropTime = 3, kDropLandingSlope = -5.67f;
constexpr float kLandXMin = 1.21f, kLandXMax = 2.89f, kLandYMin = -3.87f, kLandYMax = -3.35f;
constexpr float kPressTime = 0.75f, kPressDepth = 0.625f, kSpringTime = 0.4f;
constexpr float kPressStartScale = 0.5f, kPressedScale = 0.02f, kPressSlope = -1;

// A cubic Hermite segment from (0, a) with slope sa to (d, b) with slope sb, held after d.
float hermite(float t, float d, float a, float sa, float b, float sb) {
    if (t >= d) return b;
    const float u = std::max(t, 0.0f) / d, u2 = u * u, u3 = u2 * u;
    // Slopes are in units per second, hence the factor d. Halfway with both slopes 0, the result
    // is the mean of a and b.
    return (2 * u3 - 3 * u2 + 1) * a + (u3 - 2 * u2 + u) * d * sa + (-2 * u3 + 3 * u2) * b + (u3 - u2) * d * sb;
}
} // namespace

// 0 is win, 1 lose and 2 normal; other values change nothing.
void creatorBall::PlayBabyAnimations(int index) {
    for (platform::Object* o : platform::live(BabyPandas))
        if (BabyPanda* baby = o->get<BabyPanda>()) {
            if (index == 0) baby->PlayAnimWin();
            else if (index == 1) baby->PlayAnimLose();
            else if (index == 2) baby->PlayAnimNormal();
        }
}

void BabyPanda::awake() { m_random = ownRandom(engine()); }

void BabyPanda::onStart() {
    platform::Vec3 p = object().localPosition();
    // Depth is a random multiple of 0.5; two babies can draw the same one.
    p.z = float(m_random.range(1, 11)) * kDepthStep;
    object().setLocalPosition(p);
}

void BabyPanda::play(platform::Routine routine) {
    // The old routine must stop first, or two of them would write the same sprite and position.
    stopRoutine(m_running);
    m_running = start(std::move(routine));
}

// 0 falls and then presses, 1 presses on the spot.
void BabyPanda::DropBaby(int n) {
    if (n == 1) play(press());
    else if (n == 0) play(drop());
}

void BabyPanda::PlayAnimWin() {
    IsNormal = false;
    play(win());
}

void BabyPanda::PlayAnimLose() {
    IsNormal = false;
    play(lose());
}

void BabyPanda::PlayAnimNormal() { play(normal()); }

platform::Routine BabyPanda::drop() {
    const platform::Vec3 from = object().position();
    const float toX = m_random.range(kLandXMin, kLandXMax), toY = m_random.range(kLandYMin, kLandYMax);
    // Keys are seconds and degrees of tilt; the last one brings the baby upright as it lands.
    const platform::Curve sway{{0, 0}, {0.2f, -10}, {0.5f, 0}, {1, 10}, {1.8f, -10}, {kDropTime, 0}};
    const double t0 = engine().time().time();
    for (;;) {
        const float t = float(engine().time().time() - t0);
        object().setPosition(platform::Vec3{hermite(t, kDropTime, from.x, 0, toX, 0),
                                            hermite(t, kDropTime, from.y, 0, toY, kDropLandingSlope), from.z});
        object().setRotation(sway.evaluate(t));
        // Tested after the pose is written, so the last frame sets the exact end values even when
        // a long frame overshoots.
        if (t >= kDropTime) break;
        co_await platform::nextFrame();
    }
    // Awaited here and not passed to play(), which would stop the very routine that is calling it.
    platform::Routine landing = press();
    co_await landing;
}

platform::Routine BabyPanda::press() {
    const float y0 = object().localPosition().y;
    const platform::Vec3 s0 = object().localScale();
    double t0 = engine().time().time();
    for (;;) {
        const float t = float(engine().time().time() - t0);
        // The position is read again each frame, so only y is overwritten.
        platform::Vec3 p = object().localPosition();
        p.y = hermite(t, kPressTime, y0, kPressSlope, y0 - kPressDepth, 0);
        object().setLocalPosition(p);
        object().setLocalScale(platform::Vec3{s0.x, hermite(t, kPressTime, kPressStartScale, kPressSlope, kPressedScale, 0), s0.z});
        if (t >= kPressTime) break;
        co_await platform::nextFrame();
    }
    // Out of its wrapping: the leaf and the body it hid under go, and it springs up.
    if (auto* sprite = object().get<platform::SpriteRenderer>(); sprite && !Normals.empty()) sprite->sprite = Normals.front();
    for (const char* wrap : {"Leaf", "Body"})
        if (platform::Object* o = object().find(wrap)) engine().remove(*o);
    const platform::Curve up{{0, y0 - kPressDepth}, {kSpringTime, y0}};
    const platform::Curve grow{{0, kPressedScale}, {kSpringTime, 1}};
    t0 = engine().time().time();
    for (;;) {
        const float t = float(engine().time().time() - t0);
        platform::Vec3 p = object().localPosition();
        p.y = up.evaluate(t);
        object().setLocalPosition(p);
        // Ends at scale 1 on each axis, whatever the scale was before the press.
        object().setLocalScale(platform::Vec3{1, grow.evaluate(t), 1});
        if (t >= kSpringTime) break;
        co_await platform::nextFrame();
    }
    platform::Routine idle = normal();
    co_await idle;
}

platform::Routine BabyPanda::show(bool won) {
    const std::vector<std::string>& frames = won ? Wins : Loss;  // members: they outlive the routine
    for (std::size_t i = 0; i < frames.size(); ++i) {
        if (auto* sprite = object().get<platform::SpriteRenderer>()) sprite->sprite = frames[i];
        co_await platform::wait(kFrameTime);
    }
}

platform::Routine BabyPanda::normal() {
    // The random first wait keeps the babies from moving in step.
    co_await platform::wait(m_random.range(3.0f, 10.0f));
    for (;;) {
        for (std::size_t i = 0; i < Normals.size(); ++i) {
            // Checked before each frame, so clearing IsNormal ends the idle loop partway through a
            // pass.
            if (!IsNormal) co_return;
            if (auto* sprite = object().get<platform::SpriteRenderer>()) sprite->sprite = Normals[i];
            co_await platform::wait(kFrameTime);
        }
        co_await platform::wait(m_random.range(3.0f, 7.0f));
    }
}

platform::Routine BabyPanda::win() {
    co_await platform::wait(m_random.range(0.0f, 1.0f));
    // Has no end of its own; it runs until play() replaces it.
    for (;;) {
        platform::Routine cheer = show(true);
        co_await cheer;
        co_await platform::wait(m_random.range(0.1f, 1.0f));
    }
}

platform::Routine BabyPanda::lose() {
    co_await platform::wait(m_random.range(0.0f, 1.0f));
    for (;;) {
        platform::Routine sob = show(false);
        co_await sob;
        // This wait also keeps the loop yielding when Loss is empty and show() returns at once.
        co_await platform::wait(kFrameTime);
        // Once the limit is above 0 again, the sobbing stops after a full pass and the baby rests
        // on its first normal frame.
        if (LevelData::limitAmountDisplay > 0) {
            if (auto* sprite = object().get<platform::SpriteRenderer>(); sprite && !Normals.empty()) sprite->sprite = Normals.front();
            co_return;
        }
    }
}
