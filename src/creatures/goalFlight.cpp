/*
 * Moves an item to the goal icon frame by frame, working out place and turn afresh from the time
 * since the start.
 */
#include "creatures/goalFlight.h"

#include "platform/curve.h"
#include "platform/engine.h"

platform::Routine flyToGoal(platform::Ref<platform::Object> item, GoalFlight shape) {
    platform::Object* o = item.get();
    if (!o) co_return;
    platform::Engine& engine = platform::Engine::current();
    const platform::Vec3 from = o->position();
    const platform::Curve x{{0, from.x}, {shape.flightTime, kGoalIconX}};
    const platform::Curve y{{0, from.y}, {shape.dipTime, from.y - shape.dip, true}, {shape.flightTime, kGoalIconY}};
    const double t0 = engine.time().time();
    const float turned = o->rotation();
    for (;;) {
        // The item can be removed during a wait, so the reference is read again before each use.
        o = item.get();
        if (!o) co_return;
        const float t = float(engine.time().time() - t0);
        o->setPosition(platform::Vec3{x.evaluate(t), y.evaluate(t), from.z});
        // With the default shape, 0.6 s at -600 degrees a second makes -360, one full turn.
        o->setRotation(turned + shape.spinPerSecond * t);
        if (t >= shape.endAfter) co_return;
        co_await platform::nextFrame();
    }
}
