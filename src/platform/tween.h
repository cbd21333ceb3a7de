#pragma once
// Tweens: move, scale or rotate an object over a duration with an easing, then call back.
// They run once a frame after the routines; removing the object ends its tweens without callback.
#include "platform/math.h"
#include "platform/ref.h"
#include "platform/routine.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace platform {

class Object;

enum class Ease : int {
    Linear = 0,
    InQuad = 1,
    OutQuad = 2,
    InOutQuad = 3,
    InCubic = 4,
    OutCubic = 5,
    InOutCubic = 6,
    InOutSine = 7,
    InBack = 8,
    OutBack = 9,
    OutBounce = 10,
    OutElastic = 11,
};
float ease(Ease kind, float t);

struct TweenId {
    std::uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
    bool operator==(const TweenId&) const = default;
};

struct TweenOptions {
    Ease ease = Ease::Linear;
    float delay = 0;
    bool local = false;  // move in the parent's space instead of the world's
    std::function<void()> onComplete;
};

class Tweens {
public:
    TweenId move(Object& target, Vec3 to, float duration, TweenOptions options = {});
    TweenId scale(Object& target, Vec3 to, float duration, TweenOptions options = {});
    // Turns to an absolute angle in degrees (world, or local with options.local), the given way round.
    TweenId rotate(Object& target, float toDegrees, float duration, TweenOptions options = {});
    // A plain number from `from` to `to`, handed to onValue each frame; lives as long as target.
    TweenId value(Object& target, float from, float to, float duration, std::function<void(float)> onValue,
                  TweenOptions options = {});
    void cancel(TweenId id);
    void cancelAll(const Object& target);
    bool isActive(TweenId id) const;
    std::size_t activeCount() const;

    // Engine side: advance every tween by dt.
    void update(float dt);
    void clear() { m_tweens.clear(); }

private:
    enum class Kind { Move, Scale, Rotate, Value };
    struct Tween {
        TweenId id;
        Kind kind;
        Ref<Object> target;
        Vec3 from, to;
        bool started = false;
        float duration = 0, elapsed = 0;
        TweenOptions options;
        std::function<void(float)> onValue;
        bool dead = false;
    };
    TweenId add(Tween t);
    void apply(Tween& t, float k);
    std::vector<Tween> m_tweens;
    std::vector<Tween> m_added;  // started while updating
    bool m_updating = false;
    std::uint64_t m_next = 0;
};

// Awaitable end of a tween: co_await platform::until(tweens.move(...)).
detail::Wait until(TweenId id);

} // namespace platform
