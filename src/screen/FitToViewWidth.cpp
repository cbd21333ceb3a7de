/*
 * Shrinks the pieces towards x = 0 when the view is narrower than the reference. update compares
 * the view's half width with the last one fitted, so the layout runs again only on a change.
 */
#include "screen/FitToViewWidth.h"

#include "platform/camera.h"
#include "platform/engine.h"
#include "ui/FloatingLabel.h"

#include <algorithm>

namespace {
float viewHalfWidth(const platform::Engine& e) {
    const platform::Camera* camera = e.mainCamera();
    const platform::Input& in = e.input();
    return camera ? camera->halfWidth(in.screenWidth(), in.screenHeight()) : 0;
}
} // namespace

void FitToViewWidth::Fit() {
    // Stored before the early return: without a camera it is 0 and the pieces stay put.
    m_halfWidth = viewHalfWidth(engine());
    if (m_halfWidth <= 0 || referenceHalfWidth <= 0) return;
    // A half width of 2.7 gives 2.7 / 3.375 = 0.8, so x 2.5 goes to 2. Working from p.at keeps
    // repeated fits from compounding.
    const float k = std::min(1.0f, m_halfWidth / referenceHalfWidth);
    for (const Piece& p : pieces) {
        platform::Object* o = p.object.get();
        if (!o) continue;
        const platform::Vec3 at{p.at.x * k, p.at.y, p.at.z};
        o->setPosition(at);
        o->setLocalScale(p.scale * k);
        if (FloatingLabel* label = p.label.get()) label->worldAt = at.xy() + p.labelOffset * k;
    }
}

void FitToViewWidth::update() {
    if (viewHalfWidth(engine()) != m_halfWidth) Fit();
}
