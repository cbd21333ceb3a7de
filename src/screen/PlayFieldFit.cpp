#include "screen/PlayFieldFit.h"

#include "platform/camera.h"
#include "platform/engine.h"

#include <algorithm>

namespace {
// A hair more than the view, so no edge of the backdrop shows.
constexpr float kCoverMargin = 1.02f;
}

void PlayFieldFit::awake() {
    const platform::Camera* camera = object().get<platform::Camera>();
    if (!camera) return;
    m_halfHeight = camera->halfHeight;
    m_centreY = object().position().y;
    Fit();
    // The board is laid out for the width the fitted view has now.
    const platform::Input& in = engine().input();
    m_halfWidth = camera->halfWidth(in.screenWidth(), in.screenHeight());
}

void PlayFieldFit::Fit() {
    platform::Camera* camera = object().get<platform::Camera>();
    if (!camera || m_halfHeight <= 0) return;
    const platform::Input& in = engine().input();
    m_width = in.screenWidth();
    m_height = in.screenHeight();
    m_safe = in.safeArea();
    const float height = float(std::max(m_height, 1));
    const float aspect = float(std::max(m_width, 1)) / height;
    // The field's height fits the part of the screen clear of notches...
    const float safeHeight = std::max(m_safe.height, 1.0f);
    float half = m_halfHeight * height / safeHeight;
    // ...and a screen narrower than the one the board was laid out for still shows its width.
    if (m_halfWidth > 0) half = std::max(half, m_halfWidth / aspect);
    camera->halfHeight = half;
    const float top = height - (m_safe.y + m_safe.height), bottom = m_safe.y;
    const float unitsPerPixel = 2 * half / height;
    const platform::Vec3 at = object().position();
    object().setPosition(platform::Vec3{at.x, m_centreY + (top - bottom) / 2 * unitsPerPixel, at.z});
    if (platform::Object* b = backdrop.get()) {
        const float viewHeight = 2 * half, viewWidth = viewHeight * aspect;
        b->setLocalScale(kCoverMargin * std::max(viewHeight / backdropSize.y, viewWidth / backdropSize.x));
        b->setPosition(platform::Vec3{b->position().x, object().position().y, b->position().z});
    }
}

void PlayFieldFit::update() {
    const platform::Input& in = engine().input();
    if (in.screenWidth() != m_width || in.screenHeight() != m_height || !(in.safeArea() == m_safe)) Fit();
}
