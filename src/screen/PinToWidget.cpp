/*
 * Converts the widget's screen rectangle to world points and moves, and optionally scales, this
 * object to match.
 */
#include "screen/PinToWidget.h"

#include "platform/engine.h"
#include "platform/widget.h"

#include <cmath>

void PinToWidget::Fit() {
    const platform::Object* o = widget.get();
    const auto* w = o ? o->get<platform::Widget>() : nullptr;
    // A hidden, missing or empty widget leaves the object at its last place.
    if (!w || !o->activeInHierarchy()) return;
    const platform::Rect r = w->screenRect();
    if (r.width <= 0 || r.height <= 0) return;
    const platform::Engine& e = engine();
    // The middles of the bottom and top edges give both centre and height: world y 4 and 5 mean
    // centre 4.5 and height 1, so scalePerUnit 0.5 gives scale 0.5.
    const platform::Vec2 low = e.screenToWorld({r.x + r.width / 2, r.y});
    const platform::Vec2 high = e.screenToWorld({r.x + r.width / 2, r.y + r.height});
    const platform::Vec2 centre = (low + high) * 0.5f;
    const platform::Vec3 at = object().position();
    // Differences within 1e-4 are ignored, so a resting object is not set again each frame.
    if (std::abs(at.x - centre.x) > 1e-4f || std::abs(at.y - centre.y) > 1e-4f)
        object().setPosition(platform::Vec3{centre.x, centre.y, at.z});
    if (scalePerUnit > 0) {
        const float scale = scalePerUnit * std::abs(high.y - low.y);
        if (std::abs(object().localScale().x - scale) > 1e-4f) object().setLocalScale(scale);
    }
}
