/*
 * Keeps a label over a world point by projecting that point to the screen each frame, while its
 * age drives both the climb and the fade.
 */
#include "ui/FloatingLabel.h"

#include "platform/engine.h"
#include "platform/widget.h"

#include <algorithm>

void FloatingLabel::awake() { worldAt = object().position().xy(); }

void FloatingLabel::update() {
    m_age += engine().time().deltaTime();
    auto* text = object().get<platform::Text>();
    platform::Object* parent = object().parent();
    platform::Canvas* canvas = parent ? parent->getInParent<platform::Canvas>() : nullptr;
    if (!text || !canvas) return;
    const platform::Input& in = engine().input();
    // The floor keeps the divisions below from meeting a zero scale.
    const float scale = std::max(canvas->scaleFactor(in.screenWidth(), in.screenHeight()), 1e-3f);
    const platform::Vec2 screen = engine().worldToScreen(worldAt);
    const float k = std::min(m_age / life, 1.0f);
    // Anchored at the canvas's bottom left: reference pixels from there.
    text->setAnchor({0, 0});
    text->setAnchoredPosition({screen.x / scale, screen.y / scale + rise * k});
    // Fully visible for the first 60% of its life, then fading evenly: at k = 0.8 the alpha is
    // 0.5, at 1 it is 0.
    text->color.a = k < 0.6f ? 1.0f : 1.0f - (k - 0.6f) / 0.4f;
    text->outlineColor.a = text->color.a * 0.85f;
}
