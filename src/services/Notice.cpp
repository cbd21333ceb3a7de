#include "services/Notice.h"

#include "platform/engine.h"
#include "platform/widget.h"
#include "services/Windows.h"

#include <algorithm>

namespace {
constexpr float kGap = 8;  // reference pixels between a panel's foot and the line
}

float Notice::halfHeight() const {
    const auto* self = object().get<platform::Widget>();
    return self ? self->size.y / 2 : 0;
}

void Notice::show(platform::Engine& engine, const std::string& line) {
    if (platform::Object* o = engine.findPath("Canvas/Notice"))
        if (Notice* n = o->get<Notice>()) n->say(line);
}

void Notice::say(const std::string& line) {
    m_line = line;
    m_left = showFor;
    if (platform::Object* o = label.get())
        if (auto* t = o->get<platform::Text>()) t->text = line;
    // Over whatever window opened with the tap, and below its panel, clear of its buttons.
    float y = restY;
    if (platform::Object* w = windows::top(engine()))
        for (const char* name : {"Panel", "Booster_Panel"})
            if (platform::Object* p = w->find(name))
                if (auto* panel = p->get<platform::Widget>()) {
                    const float bottom = panel->anchoredPosition().y - panel->size.y / 2;
                    if (bottom - kGap < y + halfHeight()) y = std::max(lowestY, bottom - kGap - halfHeight());
                }
    if (auto* self = object().get<platform::Widget>()) self->setAnchoredPosition({self->anchoredPosition().x, y});
    windows::showOnTop(object());
    object().setLocalScale(1);
}

void Notice::update() {
    m_left -= engine().time().deltaTime();
    if (m_left <= 0) {
        m_line.clear();
        object().setActive(false);
        return;
    }
    const float fade = std::clamp(m_left / (showFor * 0.2f), 0.0f, 1.0f);
    if (auto* back = object().get<platform::ImageWidget>()) back->color.a = 0.88f * fade;
    if (platform::Object* o = label.get())
        if (auto* t = o->get<platform::Text>()) t->color.a = fade;
}
