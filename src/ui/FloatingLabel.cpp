/*
 * Keeps a canvas label over a fixed world point while it rises and fades. The first update with a
 * text and a parent runs place, which picks a lasting downward offset, m_drop. Every update then
 * turns the world point into canvas units through anchorAt, adding the rise and subtracting that
 * offset. Labels find each other as siblings under one parent and compare footprints in screen
 * pixels.
 */
#include "ui/FloatingLabel.h"

#include "platform/engine.h"
#include "platform/widget.h"

#include <algorithm>

namespace {
constexpr int kMostSteps = 8;
constexpr float kGap = 4;  // reference pixels between labels that would touch

// Strict comparisons: rectangles that merely share an edge do not overlap.
bool overlap(const platform::Rect& a, const platform::Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

float canvasScale(const platform::Object& o) {
    const platform::Object* parent = o.parent();
    const platform::Canvas* canvas = parent ? parent->getInParent<platform::Canvas>() : nullptr;
    if (!canvas) return 1;
    const platform::Input& in = o.engine().input();
    // The lower bound keeps the divisions in anchorAt away from zero.
    return std::max(canvas->scaleFactor(in.screenWidth(), in.screenHeight()), 1e-3f);
}
} // namespace

// Taken before update first moves the label, while its position is still the point it was created
// at.
void FloatingLabel::awake() { worldAt = object().position().xy(); }

platform::Vec2 FloatingLabel::anchorAt(float lift) const {
    const float scale = canvasScale(object());
    const platform::Vec2 screen = object().engine().worldToScreen(worldAt);
    // Screen pixels are divided by the scale, lift and drop are not: at scale 2, screen y 600 with
    // lift 35 and drop 48 gives 300 + 35 - 48 = 287.
    return {screen.x / scale, screen.y / scale + lift - m_drop};
}

platform::Rect FloatingLabel::footprint() const {
    const auto* text = object().get<platform::Text>();
    if (!text) return {};
    const float scale = canvasScale(object());
    const platform::Vec2 at = text->anchoredPosition() * scale;
    // An estimate from the character count: size 40 with three characters at scale 1 gives 40 *
    // 0.62 * 3 + 8 = 82.4 wide and 44 high.
    const float w = (text->fontSize * 0.62f * float(std::max<std::size_t>(1, text->text.size())) + 8) * scale;
    const float h = text->fontSize * 1.1f * scale;
    return {at.x - w / 2, at.y - h / 2, w, h};
}

// Steps down, a label's height at a time, until it is clear of the labels placed before it and
// of the banners.
void FloatingLabel::place() {
    // Set first so the search runs once; labels not yet placed are ignored by others, so the later
    // one gives way.
    m_placed = true;
    auto* text = object().get<platform::Text>();
    platform::Object* parent = object().parent();
    if (!text || !parent) return;
    std::vector<platform::Rect> taken;
    for (platform::Object* sibling : parent->children())
        if (sibling != &object() && sibling->activeInHierarchy())
            if (auto* other = sibling->get<FloatingLabel>(); other && other->m_placed) taken.push_back(other->footprint());
    for (const std::string& path : avoid)
        if (platform::Object* o = engine().findPath("Canvas/" + path); o && o->activeInHierarchy())
            if (auto* w = o->get<platform::Widget>()) taken.push_back(w->screenRect());
    const float step = text->fontSize * 1.1f + kGap;
    // If no step is clear, the label stays at the eighth drop, overlapping or not.
    for (int i = 0; i < kMostSteps; ++i) {
        text->setAnchor({0, 0});
        text->setAnchoredPosition(anchorAt(0));
        const platform::Rect mine = footprint();
        if (std::none_of(taken.begin(), taken.end(), [&](const platform::Rect& r) { return overlap(mine, r); })) return;
        m_drop += step;
    }
}

void FloatingLabel::update() {
    m_age += engine().time().deltaTime();
    auto* text = object().get<platform::Text>();
    if (!text || !object().parent()) return;
    if (!m_placed) place();
    const float k = std::min(m_age / life, 1.0f);
    // Anchored at the canvas's bottom left: reference pixels from there.
    text->setAnchor({0, 0});
    text->setAnchoredPosition(anchorAt(rise * k));
    // Opaque for the first 60% of its life, then linear to zero: at k = 0.8 alpha is 0.5.
    text->color.a = k < 0.6f ? 1.0f : 1.0f - (k - 0.6f) / 0.4f;
    text->outlineColor.a = text->color.a * 0.85f;
}
