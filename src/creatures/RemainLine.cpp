/*
 * Places the guide by the camera's height, then draws it as two world-space points. The position
 * must be set before ResetLine, because UpdateLine reads the height from the object.
 */
#include "creatures/RemainLine.h"

#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/render.h"

namespace {
constexpr float kHalfLength = 8, kStepIn = 0.5f;
}

void RemainLine::onStart() {
    // Just under the top of a view 10 or 12 units tall.
    if (platform::Camera* camera = engine().mainCamera()) {
        if (camera->halfHeight == 5) object().setPosition(platform::Vec3{0, 5.8f, 0});
        else if (camera->halfHeight == 6) object().setPosition(platform::Vec3{0, 6.7f, 0});
    }
    ResetLine();
}

void RemainLine::UpdateLine(int step) {
    auto* line = object().get<platform::LineRenderer>();
    if (!line) return;
    const float y = object().position().y, in = float(step) * kStepIn;
    line->worldSpace = true;
    // Step 4 gives ends at -6 and 6; at step 16 they meet at 0.
    line->points = {{-kHalfLength + in, y, 0}, {kHalfLength - in, y, 0}};
}
