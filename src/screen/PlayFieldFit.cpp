#include "screen/PlayFieldFit.h"

#include "platform/camera.h"
#include "platform/engine.h"

#include <algorithm>

namespace {
// A hair more than the view, so no edge of the backdrop shows.
constexpr float kCoverMargin = 1.02f;
}

void PlayFieldFit::Fit() {
    platform::Camera* camera = object().get<platform::Camera>();
    if (!camera || fieldHalfWidth <= 0 || fieldHalfHeight <= 0) return;
    const platform::Input& in = engine().input();
    m_width = in.screenWidth();
    m_height = in.screenHeight();
    m_safe = in.safeArea();
    const float width = float(std::max(m_width, 1)), height = float(std::max(m_height, 1));
    const float safeWidth = std::max(m_safe.width, 1.0f), safeHeight = std::max(m_safe.height, 1.0f);
    // World units a pixel: the field's height or its width fills the safe part, whichever is tighter.
    const float unitsPerPixel = std::max(2 * fieldHalfHeight / safeHeight, 2 * fieldHalfWidth / safeWidth);
    camera->halfHeight = unitsPerPixel * height / 2;
    // The field's bottom edge on the safe part's bottom, its middle on the safe part's middle.
    const float centreX = m_safe.x + m_safe.width / 2 - width / 2;
    const float bottomY = m_safe.y - height / 2;
    const platform::Vec3 at = object().position();
    const platform::Vec3 to{-centreX * unitsPerPixel, fieldCentreY - fieldHalfHeight - bottomY * unitsPerPixel, at.z};
    object().setPosition(to);
    m_roomAbove = safeHeight * unitsPerPixel - 2 * fieldHalfHeight;
    for (const Raised& r : raised)
        if (platform::Object* o = r.object.get()) {
            const platform::Vec3 p = o->position();
            o->setPosition(platform::Vec3{p.x, r.y + m_roomAbove, p.z});
        }
    if (platform::Object* b = backdrop.get()) {
        const float viewHeight = 2 * camera->halfHeight, viewWidth = viewHeight * width / height;
        b->setLocalScale(kCoverMargin * std::max(viewHeight / backdropSize.y, viewWidth / backdropSize.x));
        b->setPosition(platform::Vec3{to.x, to.y, b->position().z});
    }
}

void PlayFieldFit::update() {
    const platform::Input& in = engine().input();
    if (in.screenWidth() != m_width || in.screenHeight() != m_height || !(in.safeArea() == m_safe)) Fit();
}
