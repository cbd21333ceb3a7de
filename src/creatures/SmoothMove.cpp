/*
 * Moves the object along an x and a y curve to the goal icon. onStart looks up the icon before
 * starting fly, which builds its curves from targetPos once.
 */
#include "creatures/SmoothMove.h"

#include "platform/curve.h"
#include "platform/engine.h"
#include "platform/render.h"

namespace {
constexpr float kArrive = 0.5f, kDipAt = 0.2f, kDip = 4, kRemoveAfter = 1;
}

void SmoothMove::onStart() {
    // The parent is moved, not this object, which stays its child.
    if (platform::Object* parent = object().parent())
        if (platform::Object* meshes = engine().find("-Meshes")) parent->setParent(meshes);
    if (platform::Object* icon = engine().find("TargetsImage")) targetPos = icon->position();
    if (auto* sprite = object().get<platform::SpriteRenderer>()) sprite->sortingLayer = "UI layer";
    start(fly());
}

platform::Routine SmoothMove::fly() {
    const platform::Vec3 from = object().position();
    const platform::Curve x{{0, from.x}, {kArrive, targetPos.x}};
    // From y 3 it dips to -1 at 0.2 s, then heads for the icon.
    const platform::Curve y{{0, from.y}, {kDipAt, from.y - kDip, true}, {kArrive, targetPos.y}};
    const double t0 = engine().time().time();
    for (;;) {
        const float t = float(engine().time().time() - t0);
        if (t >= kRemoveAfter) break;
        object().setPosition(platform::Vec3{x.evaluate(t), y.evaluate(t), from.z});
        co_await platform::nextFrame();
    }
    engine().remove(object());
}
