/*
 * Keeps a list of tweens and, on each update(), moves the live ones along their eased path,
 * writing to the target object or to onValue. The starting methods only queue a record through
 * add(), so nothing touches the object until update() reaches it. Cancelling just marks a record
 * dead; update() erases dead ones after its loop, then takes in the tweens started meanwhile.
 */
#include "platform/tween.h"

#include "platform/engine.h"
#include "platform/object.h"

#include <algorithm>
#include <cmath>

namespace platform {

// Clamps t to 0..1, but the result can leave that range on the way: OutBack at 0.5 gives about
// 1.088. A result of 1 therefore does not mean the end.
float ease(Ease kind, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (kind) {
    case Ease::Linear: return t;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
    case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.0f) / 2;
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: return 1 - std::pow(1 - t, 3.0f);
    case Ease::InOutCubic: return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.0f) / 2;
    case Ease::InOutSine: return -(std::cos(kPi * t) - 1) / 2;
    case Ease::InBack: {
        const float c1 = 1.70158f, c3 = c1 + 1;
        return c3 * t * t * t - c1 * t * t;
    }
    case Ease::OutBack: {
        const float c1 = 1.70158f, c3 = c1 + 1;
        return 1 + c3 * std::pow(t - 1, 3.0f) + c1 * std::pow(t - 1, 2.0f);
    }
    case Ease::OutBounce: {
        // Four parabolas split at 1/2.75, 2/2.75 and 2.5/2.75. For t = 0.5 the second applies: t
        // becomes about -0.045 and the result about 0.766.
        const float n1 = 7.5625f, d1 = 2.75f;
        if (t < 1 / d1) return n1 * t * t;
        if (t < 2 / d1) { t -= 1.5f / d1; return n1 * t * t + 0.75f; }
        if (t < 2.5f / d1) { t -= 2.25f / d1; return n1 * t * t + 0.9375f; }
        t -= 2.625f / d1;
        return n1 * t * t + 0.984375f;
    }
    case Ease::OutElastic: {
        // The formula gives about 1.0005 at t = 1, so both ends are returned exactly.
        if (t == 0 || t == 1) return t;
        const float c4 = (2 * kPi) / 3;
        return std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * c4) + 1;
    }
    }
    return t;
}

TweenId Tweens::add(Tween t) {
    // Ids start at 1, which keeps 0 for "no tween". During update() the record goes to m_added,
    // because growing m_tweens could invalidate the reference the loop holds.
    t.id = TweenId{++m_next};
    TweenId id = t.id;
    (m_updating ? m_added : m_tweens).push_back(std::move(t));
    return id;
}

TweenId Tweens::move(Object& target, Vec3 to, float duration, TweenOptions options) {
    return add({{}, Kind::Move, ref(target), {}, to, false, duration, 0, std::move(options), {}, false});
}
TweenId Tweens::scale(Object& target, Vec3 to, float duration, TweenOptions options) {
    return add({{}, Kind::Scale, ref(target), {}, to, false, duration, 0, std::move(options), {}, false});
}
TweenId Tweens::rotate(Object& target, float toDegrees, float duration, TweenOptions options) {
    return add({{}, Kind::Rotate, ref(target), {}, {toDegrees, 0, 0}, false, duration, 0, std::move(options), {},
                false});
}
TweenId Tweens::value(Object& target, float from, float to, float duration, std::function<void(float)> onValue,
                      TweenOptions options) {
    return add({{}, Kind::Value, ref(target), {from, 0, 0}, {to, 0, 0}, false, duration, 0, std::move(options),
                std::move(onValue), false});
}

// Leaves the record in place, so a callback can cancel during update() without shifting the list.
// onComplete is not called.
void Tweens::cancel(TweenId id) {
    for (auto* list : {&m_tweens, &m_added})
        for (auto& t : *list)
            if (t.id == id) t.dead = true;
}

void Tweens::cancelAll(const Object& target) {
    for (auto* list : {&m_tweens, &m_added})
        for (auto& t : *list)
            if (t.target.is(&target)) t.dead = true;
}

// A tween whose target is gone counts as ended even before update() marks it dead.
bool Tweens::isActive(TweenId id) const {
    for (auto* list : {&m_tweens, &m_added})
        for (auto& t : *list)
            if (t.id == id) return !t.dead && t.target;
    return false;
}

std::size_t Tweens::activeCount() const {
    std::size_t n = 0;
    for (auto* list : {&m_tweens, &m_added})
        for (auto& t : *list) n += !t.dead && t.target;
    return n;
}

void Tweens::apply(Tween& t, float k) {
    Object* o = t.target.get();
    if (!o) return;
    switch (t.kind) {
    case Kind::Move: {
        Vec3 p = lerp(t.from, t.to, k);
        if (t.options.local) o->setLocalPosition(p);
        else o->setPosition(p);
        break;
    }
    case Kind::Scale: o->setLocalScale(lerp(t.from, t.to, k)); break;
    case Kind::Rotate: {
        // A plain blend of degrees: going from 350 to 10 passes through 180 instead of crossing
        // 360.
        float a = lerp(t.from.x, t.to.x, k);
        if (t.options.local) o->setLocalRotation(a);
        else o->setRotation(a);
        break;
    }
    case Kind::Value:
        if (t.onValue) t.onValue(lerp(t.from.x, t.to.x, k));
        break;
    }
}

void Tweens::update(float dt) {
    m_updating = true;
    for (std::size_t i = 0; i < m_tweens.size(); ++i) {
        Tween& t = m_tweens[i];
        if (t.dead) continue;
        Object* o = t.target.get();
        if (!o) {
            t.dead = true;
            continue;
        }
        t.elapsed += dt;
        if (t.elapsed < t.options.delay) continue;
        // The start value is read after the delay, so the tween sets off from wherever the object
        // is by then. Kind::Value keeps the one it was given.
        if (!t.started) {
            t.started = true;
            if (t.kind == Kind::Move) t.from = t.options.local ? o->localPosition() : o->position();
            if (t.kind == Kind::Scale) t.from = o->localScale();
            if (t.kind == Kind::Rotate) t.from = {t.options.local ? o->localRotation() : o->rotation(), 0, 0};
        }
        // With delay 0.5, duration 0.25 and elapsed 0.6, run is 0.1 and k is 0.4. A duration of 0
        // finishes on the first step past the delay.
        float run = t.elapsed - t.options.delay;
        // Frame times summed in floats land a hair short of the duration.
        float k = t.duration > 0 && run < t.duration - 1e-5f ? run / t.duration : 1.0f;
        apply(t, ease(t.options.ease, k));
        // Tests k, since the eased value may pass 1 early. The tween is dead before onComplete
        // runs, so isActive() is already false there.
        if (k >= 1) {
            t.dead = true;
            if (t.options.onComplete) {
                auto done = std::move(t.options.onComplete);  // may start tweens: t may move
                done();
            }
        }
    }
    m_updating = false;
    std::erase_if(m_tweens, [](const Tween& t) { return t.dead; });
    for (auto& t : m_added) m_tweens.push_back(std::move(t));
    m_added.clear();
}

// Also resumes when the tween is cancelled or its target goes away, as isActive() is false then
// too.
detail::Wait until(TweenId id) {
    return waitUntil([id] { return !Engine::current().tweens().isActive(id); });
}

} // namespace platform
