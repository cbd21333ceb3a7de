/*
 * Each time the panel is enabled, reads the level number under "OpenLevel" and writes that level's
 * stored score into the label; disabling blanks it.
 */
#include "ui/Offlineleadboard.h"

#include "platform/engine.h"
#include "platform/store.h"
#include "platform/widget.h"

#include <string>

namespace {
void setText(const platform::Ref<platform::Object>& o, const std::string& value) {
    if (platform::Object* obj = o.get())
        if (auto* t = obj->get<platform::Text>()) t->text = value;
}
} // namespace

void Offlineleadboard::awake() {
    // A label already set is kept.
    if (!label) label = platform::ref(object().find("Slot/Score"));
}

void Offlineleadboard::onEnable() {
    const int level = engine().store().getInt("OpenLevel");
    // Level 7 reads "Score7".
    setText(label, std::to_string(engine().store().getInt("Score" + std::to_string(level))));
}

void Offlineleadboard::onDisable() { setText(label, ""); }
