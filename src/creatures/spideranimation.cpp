/*
 * Plays a spider's idle frames until its bubble lets it go, then runs its end. destroyOf() finds
 * the spider and hands over to DestroySpider(), which stops the idle routine and starts burstNet()
 * and fall() side by side. m_dying marks the change and is never reset; fall() finally removes the
 * object that all these routines run on.
 */
#include "creatures/spideranimation.h"

#include "creatures/ownRandom.h"

#include "platform/curve.h"
#include "platform/engine.h"
#include "platform/render.h"

namespace {
constexpr float kFirstWait = 1.5f;
constexpr float kFrameTime = 0.05f;
constexpr float kRestMin = 0.1f, kRestMax = 4;
constexpr float kNetPeak = 1.1f, kNetPeakAt = 0.05f, kNetGoneAt = 0.2f, kNetLast = 0.01f;
constexpr float kFallTime = 0.8f, kFallDepth = 3, kTurnPerSecond = -300;

// Subtracts in double and only then narrows, so short spans stay exact late in a long session.
float since(platform::Engine& e, double t0) { return float(e.time().time() - t0); }
} // namespace

void spideranimation::awake() { m_random = ownRandom(engine()); }

void spideranimation::onStart() {
    // DestroySpider() may come before this call; an idle routine started now would change pictures
    // during the fall.
    if (!m_dying) start(idle());
}

platform::Routine spideranimation::idle() {
    co_await platform::wait(kFirstWait);
    for (;;) {
        for (std::size_t i = 0; i < AnimSprites.size() && !m_dying; ++i) {
            if (auto* sprite = object().get<platform::SpriteRenderer>()) sprite->sprite = AnimSprites[i];
            co_await platform::wait(kFrameTime);
        }
        // Leaving on an empty list also protects front() below, which needs at least one element.
        if (m_dying || AnimSprites.empty()) co_return;
        if (auto* sprite = object().get<platform::SpriteRenderer>()) sprite->sprite = AnimSprites.front();
        co_await platform::wait(m_random.range(kRestMin, kRestMax));
    }
}

void spideranimation::destroyOf(platform::Object& bubble) {
    platform::Object* spider = bubble.find("spider");
    if (!spider) return;
    // A spider that is not active, or has no spideranimation, is removed at once without a fall.
    if (auto* s = spider->get<spideranimation>(); s && spider->activeInHierarchy()) s->DestroySpider();
    else bubble.engine().remove(*spider);
}

void spideranimation::DestroySpider() {
    if (m_dying) return;
    m_dying = true;
    // Must come before the two starts below, or it would stop the new routines as well.
    stopRoutines();
    // Once detached, the spider no longer moves with its bubble, and fall() reads its starting
    // position after this.
    object().setParent(nullptr);
    if (platform::Object* thread = object().find("line")) engine().remove(*thread);
    if (platform::Object* net = object().find("net")) start(burstNet(platform::ref(*net)));
    start(fall());
}

platform::Routine spideranimation::burstNet(platform::Ref<platform::Object> net) {
    platform::Object* o = net.get();
    if (!o) co_return;
    // Grows from the net's present x scale to 1.1 at 0.05 s, then shrinks to 0.01 at 0.2 s, well
    // before the fall ends at 0.8 s.
    const platform::Curve scale{{0, o->localScale().x}, {kNetPeakAt, kNetPeak}, {kNetGoneAt, kNetLast}};
    const double t0 = engine().time().time();
    while ((o = net.get()) != nullptr) {
        const float t = since(engine(), t0);
        const float s = scale.evaluate(t);
        o->setLocalScale(platform::Vec3{s, s, o->localScale().z});
        if (t >= kNetGoneAt) {
            engine().remove(*o);
            co_return;
        }
        co_await platform::nextFrame();
    }
}

platform::Routine spideranimation::fall() {
    const platform::Vec3 from = object().position();
    // A spider at height 2 ends at -1; x and z are kept as they are.
    const platform::Curve y{{0, from.y}, {kFallTime, from.y - kFallDepth}};
    const platform::Curve alpha{{0, 1}, {kFallTime, 0}};
    const double t0 = engine().time().time();
    const float turned = object().rotation();
    for (;;) {
        const float t = since(engine(), t0);
        platform::Vec3 p = object().position();
        p.y = y.evaluate(t);
        object().setPosition(p);
        if (auto* sprite = object().get<platform::SpriteRenderer>()) sprite->color.a = alpha.evaluate(t);
        object().setRotation(turned + kTurnPerSecond * t);
        if (t >= kFallTime) break;
        co_await platform::nextFrame();
    }
    engine().remove(object());
}
