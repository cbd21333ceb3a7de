#include "services/TextManager.h"

#include "platform/runValue.h"
#include "platform/widget.h"

#include <cstdlib>

void TextManager::awake() { instance = this; }

void TextManager::onDestroy() {
    if (instance == this) instance = nullptr;
}

TextObject* TextManager::FindTextManager(const std::string& search) const {
    for (TextObject* t : platform::live(texts))
        if (t->nameText == search) return t;
    return nullptr;
}

void TextManager::write(const std::string& name, const std::string& value) {
    if (!instance) return;
    // A value may be shown in more than one place (the score in the HUD and in the win window).
    for (TextObject* t : platform::live(instance->texts))
        if (t->nameText == name) t->UpdateInfor(value);
}

void TextObject::registerOnce() {
    if (add || !TextManager::instance) return;
    TextManager::instance->AddTextObject(*this);
    add = true;
}

void TextObject::UpdateInfor(const std::string& infor) {
    value = infor;
    if (auto* text = object().get<platform::Text>()) text->text = infor;
    if (!useForBooster) return;
    const bool shown = std::atoi(infor.c_str()) > 0;
    if (auto* text = object().get<platform::Text>()) text->color.a = shown ? 1.0f : 0.0f;
    if (platform::Object* parent = object().parent())
        if (auto* image = parent->get<platform::ImageWidget>()) image->color.a = shown ? 1.0f : 0.0f;
}

// Class-wide values that live for a run (platform/runValue.h): a new engine sets them back to these.
thread_local TextManager* TextManager::instance =
    platform::runValue<TextManager*>(nullptr, []() -> auto& { return instance; });
