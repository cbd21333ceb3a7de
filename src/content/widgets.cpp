/*
 * Creates interface objects under a parent and returns the widget, so callers can adjust it
 * further. The builders go through place(), which makes the object, adds the widget and applies
 * its layout; button() is stacked on image() and text().
 */
#include "content/widgets.h"

namespace content::ui {

namespace {
template <class W> W& place(platform::Object& parent, const std::string& name, Place p) {
    platform::Object& o = parent.engine().create(name, &parent);
    W& w = o.add<W>();
    w.setAnchor(p.anchor);
    w.pivot = p.pivot;
    w.size = p.size;
    w.setAnchoredPosition(p.position);
    return w;
}
} // namespace

// A bare widget without a picture, returned as an Object to serve as parent for others.
platform::Object& group(platform::Object& parent, const std::string& name, Place p) {
    return place<platform::Widget>(parent, name, p).object();
}

platform::ImageWidget& image(platform::Object& parent, const std::string& name, const std::string& sprite, Place p,
                             platform::Color color) {
    auto& w = place<platform::ImageWidget>(parent, name, p);
    w.sprite = sprite;
    w.color = color;
    return w;
}

platform::Text& text(platform::Object& parent, const std::string& name, const std::string& value, Place p,
                     float fontSize, platform::Color color, bool bold) {
    auto& t = place<platform::Text>(parent, name, p);
    t.text = value;
    t.fontSize = fontSize;
    t.color = color;
    t.bold = bold;
    t.outlineWidth = 2;
    t.outlineColor = platform::Color::hex(0x2a1a4a, 0.85f);
    return t;
}

// Changes the given text in place and returns it, so it can wrap a text() call; the colour passed
// there is lost.
platform::Text& ink(platform::Text& t) {
    t.color = platform::Color::hex(0x3b2a5c);
    t.outlineWidth = 0;
    return t;
}

platform::Button& button(platform::Object& parent, const std::string& name, const std::string& sprite,
                         const std::string& caption, Place p, float fontSize) {
    auto& img = image(parent, name, sprite, p);
    auto& b = img.object().add<platform::Button>();
    // An empty caption creates no child object. Otherwise the caption spans the button's size,
    // shifted by 4 pixels, and gives up being a hit target so that presses go to the button.
    if (!caption.empty()) {
        auto& t = text(img.object(), "Caption", caption, {{0.5f, 0.5f}, {0, 4}, p.size}, fontSize);
        t.hitTarget = false;
    }
    return b;
}

} // namespace content::ui
