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
    m_until = engine().time().time() + double(showFor);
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

// Read off the game time, not summed from frames: a window asleep while the line stands still
// hands the time it slept to the clock at once, and wakes for the fade, which then runs every frame.
void Notice::update() {
    const double left = m_until - engine().time().time();
    if (left <= 0) {
        m_line.clear();
        object().setActive(false);
        return;
    }
    const double fadeFor = double(showFor) * 0.2;
    if (left > fadeFor) engine().wakeAt(object(), m_until - fadeFor);
    else engine().keepMoving();
    const float fade = std::clamp(float(left / fadeFor), 0.0f, 1.0f);
    if (auto* back = object().get<platform::ImageWidget>()) back->color.a = 0.88f * fade;
    if (platform::Object* o = label.get())
        if (auto* t = o->get<platform::Text>()) t->color.a = fade;
}
