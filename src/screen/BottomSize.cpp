#include "screen/BottomSize.h"

#include "platform/camera.h"
#include "platform/engine.h"
#include "screen/CameraSize.h"

#include <algorithm>

void BottomSize::Fit() {
    const platform::Input& in = engine().input();
    m_width = in.screenWidth();
    m_height = in.screenHeight();
    object().setLocalScale(ratioAspect * roundTwoDecimals(float(m_width) / float(std::max(m_height, 1))));
    // Under a camera it sits on the bottom edge of the view.
    if (const auto* camera = parentCamera()) {
        m_halfHeight = camera->halfHeight;
        object().setLocalPosition({0, -m_halfHeight, object().localPosition().z});
    }
}

void BottomSize::awake() { Fit(); }

// Repeated because another component's awake may have changed the camera's half height since.
void BottomSize::onStart() { Fit(); }

const platform::Camera* BottomSize::parentCamera() const {
    const platform::Object* parent = object().parent();
    return parent ? parent->get<platform::Camera>() : nullptr;
}

void BottomSize::update() {
    const platform::Input& in = engine().input();
    // The play camera zooms for a notch or a narrower window, maybe after this update has run.
    const platform::Camera* camera = parentCamera();
    if (in.screenWidth() != m_width || in.screenHeight() != m_height || (camera && camera->halfHeight != m_halfHeight)) Fit();
}
