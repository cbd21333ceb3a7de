/*
 * Chooses whether the canvas scales by the screen's width (0), its height (1) or both equally
 * (0.5), and chooses again when the size changes.
 */
#include "screen/CanvasScalerRule.h"

#include "platform/engine.h"
#include "platform/widget.h"

float CanvasScalerRule::factorFor(int width, int height) {
    // Tested first, so a screen 1600 wide gets 0.5 whatever its height.
    if (matchesHalf(width, height)) return 0.5f;
    // Width over height against the layout's 540 / 960.
    return float(width) * 960 <= float(height) * 540 ? 0.0f : 1.0f;
}

void CanvasScalerRule::Fit() {
    const platform::Input& in = engine().input();
    m_width = in.screenWidth();
    m_height = in.screenHeight();
    if (auto* canvas = object().get<platform::Canvas>()) canvas->matchWidthOrHeight = factorFor(m_width, m_height);
}

void CanvasScalerRule::update() {
    const platform::Input& in = engine().input();
    if (in.screenWidth() != m_width || in.screenHeight() != m_height) Fit();
}
