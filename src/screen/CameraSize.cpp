/*
 * Sets the map camera's half height from the screen's shape, at awake and after each change of
 * size; in other scenes Fit leaves the camera alone.
 */
#include "screen/CameraSize.h"

#include "platform/camera.h"
#include "platform/engine.h"

#include <algorithm>
#include <cmath>
#include <string>

// In the default rounding mode 0.125 becomes 0.12 and 0.375 becomes 0.38.
float roundTwoDecimals(float value) { return float(std::nearbyint(double(value) * 100.0) / 100.0); }

float CameraSize::aspect(int width, int height) { return roundTwoDecimals(float(height) / float(std::max(width, 1))); }

void CameraSize::Fit() {
    if (engine().scene().name() != "map") return;
    const platform::Input& in = engine().input();
    m_width = in.screenWidth();
    m_height = in.screenHeight();
    // A 1080 x 1920 screen gives 1.78, so a half height of about 7.08.
    const float r = aspect(m_width, m_height);
    engine().log("aspect " + std::to_string(r));
    if (auto* camera = object().get<platform::Camera>()) camera->halfHeight = ratioAspect * r;
}

void CameraSize::awake() { Fit(); }

void CameraSize::update() {
    const platform::Input& in = engine().input();
    if (in.screenWidth() != m_width || in.screenHeight() != m_height) Fit();
}
