/*
 * Works out where widgets lie in screen pixels, finds the one under a point and turns the pointer
 * into button events. Frames pass from parent to child: a canvas gives the first and each widget's
 * layout derives its own. frame() climbs from an object to its canvas, while widgetAt walks down
 * from the canvases. dispatch relies on widgetAt and buttonOf, and remembers the pressed button
 * between frames.
 */
#include "platform/widget.h"

#include "platform/engine.h"

#include <algorithm>
#include <cmath>

namespace platform {

float Canvas::scaleFactor(int screenWidth, int screenHeight) const {
    // A size of zero or less gives scale 1, which keeps the divisions and logarithms below
    // defined.
    if (screenWidth <= 0 || screenHeight <= 0 || referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
    float byWidth = std::log2(float(screenWidth) / referenceResolution.x);
    float byHeight = std::log2(float(screenHeight) / referenceResolution.y);
    // Blending the logarithms gives a geometric mean: a 1080 x 960 screen on a 540 x 960 reference
    // yields 1 and 0, so at match 0.5 the scale is 2^0.5, about 1.41.
    return std::exp2(lerp(byWidth, byHeight, std::clamp(matchWidthOrHeight, 0.0f, 1.0f)));
}

WidgetFrame canvasFrame(const Canvas& canvas, int screenWidth, int screenHeight) {
    float s = canvas.scaleFactor(screenWidth, screenHeight);
    return {{0, 0, float(screenWidth), float(screenHeight)}, {s, s}};
}

void Widget::setAnchoredPosition(Vec2 p) {
    Vec3 at = object().localPosition();
    object().setLocalPosition({p, at.z});
}

WidgetFrame Widget::layout(const WidgetFrame& parent) const {
    const Rect& pr = parent.rect;
    Vec2 lo{pr.x + anchorMin.x * pr.width, pr.y + anchorMin.y * pr.height};
    Vec2 hi{pr.x + anchorMax.x * pr.width, pr.y + anchorMax.y * pr.height};
    Vec2 anchored = anchoredPosition();
    // The pivot is placed before the object's own scale comes in, so scaling leaves it where it
    // is. In a 540-wide parent at scale 1, with centred anchors and pivot and size 100, the pivot
    // is at x = 270 and the rect spans 220 to 320; an own scale of 2 makes that 170 to 370.
    Vec2 pivotAt{lerp(lo.x, hi.x, pivot.x) + anchored.x * parent.scale.x,
                 lerp(lo.y, hi.y, pivot.y) + anchored.y * parent.scale.y};
    Vec3 own = object().localScale();
    Vec2 extent{(hi.x - lo.x + size.x * parent.scale.x) * own.x, (hi.y - lo.y + size.y * parent.scale.y) * own.y};
    WidgetFrame f;
    f.rect = {pivotAt.x - pivot.x * extent.x, pivotAt.y - pivot.y * extent.y, extent.x, extent.y};
    f.scale = {parent.scale.x * own.x, parent.scale.y * own.y};
    return f;
}

namespace {
// The frame an object passes to its children: a canvas starts one, a widget lays itself out, any
// other object hands its parent's through.
WidgetFrame frameOfObject(const Object& o, int w, int h) {
    if (const Canvas* c = o.get<Canvas>()) return canvasFrame(*c, w, h);
    WidgetFrame parent = o.parent() ? frameOfObject(*o.parent(), w, h)
                                    : WidgetFrame{{0, 0, float(w), float(h)}, {1, 1}};
    if (const Widget* widget = o.get<Widget>()) return widget->layout(parent);
    return parent;
}

void collectHits(const Object& o, const WidgetFrame& parent, Vec2 point, Widget*& top) {
    if (!o.activeSelf()) return;
    WidgetFrame f = parent;
    if (Widget* w = o.get<Widget>()) {
        f = w->layout(parent);
        if (w->hitTarget && f.rect.contains(point)) top = w;  // later in drawing order wins
    }
    // Children are tried even when the point misses this object's rect, because they may reach
    // beyond it.
    for (Object* c : o.children()) collectHits(*c, f, point, top);
}
} // namespace

WidgetFrame Widget::frame() const {
    const Input& in = engine().input();
    return frameOfObject(object(), in.screenWidth(), in.screenHeight());
}

Color Button::tint() const {
    // Disabled wins over pressed: a button made non-interactable while held shows disabledColor.
    if (!interactable) return disabledColor;
    if (m_pressed) return pressedColor;
    return Color::white();
}

std::vector<Canvas*> canvasesInDrawOrder(const Engine& engine) {
    std::vector<Canvas*> out = engine.findAll<Canvas>();
    std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) { return a->sortOrder < b->sortOrder; });
    return out;
}

Widget* widgetAt(const Engine& engine, Vec2 screen) {
    Widget* top = nullptr;
    const int w = engine.input().screenWidth();
    const int h = engine.input().screenHeight();
    for (Canvas* c : canvasesInDrawOrder(engine)) {
        WidgetFrame f = canvasFrame(*c, w, h);
        // top carries over between canvases, so a hit on a later canvas replaces one from an
        // earlier canvas.
        for (Object* child : c->object().children()) collectHits(*child, f, screen, top);
    }
    return top;
}

Button* buttonOf(Widget* widget) {
    // The climb stops at the canvas object without looking for a Button on it.
    for (Object* o = widget ? &widget->object() : nullptr; o && !o->get<Canvas>(); o = o->parent())
        if (Button* b = o->get<Button>()) return b;
    return nullptr;
}

void WidgetInput::dispatch(Engine& engine) {
    Input& in = engine.input();
    Button* held = m_pressed.get();
    if (held && !held->isActiveAndEnabled()) {  // hidden while pressed: the press is lost
        held->m_pressed = false;
        m_pressed.reset();
        held = nullptr;
    }
    if (in.pressed() && !held) {
        Button* b = buttonOf(widgetAt(engine, in.position()));
        if (b && b->interactable && b->isActiveAndEnabled() && engine.time().time() >= b->pressableFrom) {
            b->m_pressed = true;
            m_pressed = ref(b);
            b->onPress();
        }
    }
    if (in.released()) {
        if (Button* b = m_pressed.get()) {
            b->m_pressed = false;
            // The press is forgotten before the handlers run, so they already see the button as
            // up.
            m_pressed.reset();
            b->onRelease();
            // Tested after onRelease, so a handler that disables or hides the button also prevents
            // the click. Buttons are compared, not widgets: sliding from a button's label to its
            // background still clicks.
            if (b->interactable && b->isActiveAndEnabled() && buttonOf(widgetAt(engine, in.position())) == b)
                b->onClick();
        }
    }
}

} // namespace platform
