#include "screen/BackGroundChange.h"

#include "platform/engine.h"
#include "platform/render.h"
#include "platform/store.h"
#include "platform/widget.h"

int BackGroundChange::pictureFor(int level) {
    int n = level;
    if (n > maxStageBackGround) n -= maxStageBackGround * (n / maxStageBackGround);
    if (n > 15) return 3;
    if (n > 10) return 2;
    if (n > 5) return 1;
    return 0;
}

void BackGroundChange::awake() {
    const int picture = pictureFor(engine().store().getInt("OpenLevel"));
    if (std::size_t(picture) >= backgrounds.size()) return;
    if (auto* sprite = object().get<platform::SpriteRenderer>()) sprite->sprite = backgrounds[std::size_t(picture)];
}

float CanvasScalerRule::factorFor(int width, int height) {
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

void SpaceHasBanner::SpaceUI() {
    object().setLocalPosition({object().localPosition().x, distance - addDistanceAndroid, object().localPosition().z});
}
