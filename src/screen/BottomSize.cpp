/*
 * Sizes the bottom decoration from the screen's shape and places it under its camera, again
 * whenever the screen size changes.
 */
#include "screen/BottomSize.h"

#include "platform/camera.h"
#include "platform/engine.h"
#include "screen/CameraSize.h"

#include <algorithm>

void BottomSize::Fit() {
    const platform::Input& in = engine().input();
    m_width = in.screenWidth();
    m_height = in.screenHeight();
    // A 1080 x 1920 screen gives 0.5625, rounded to 0.56, and a scale of about 2.23.
    object().setLocalScale(ratioAspect * roundTwoDecimals(float(m_width) / float(std::max(m_height, 1))));
    // Under a camera it sits on the bottom edge of the view.
    if (const platform::Object* parent = object().parent())
        if (const auto* camera = parent->get<platform::Camera>())
            object().setLocalPosition({0, -camera->halfHeight, object().localPosition().z});
}

void BottomSize::awake() { Fit(); }

// Repeated because another component's awake may have changed the camera's half height since.
void BottomSize::onStart() { Fit(); }

void BottomSize::update() {
    const platform::Input& in = engine().input();
    if (in.screenWidth() != m_width || in.screenHeight() != m_height) Fit();
}
