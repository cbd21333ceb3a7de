#pragma once
// Named texts: the HUD's live captions ("Scores", "Target", boost stocks), found by name so the rules
// write a value without knowing where it is shown.
#include "platform/behaviour.h"

#include <string>
#include <vector>

namespace platform {
class Text;
}

class TextObject;

class TextManager final : public platform::Behaviour {
public:
    static thread_local TextManager* instance;
    std::vector<platform::Ref<TextObject>> texts;

    // The first registered text of that name, or nullptr.
    TextObject* FindTextManager(const std::string& search) const;
    void AddTextObject(TextObject& text) { texts.push_back(platform::ref(text)); }
    // Writes a value into every registered text of that name (none if the scene has none).
    static void write(const std::string& name, const std::string& value);

private:
    void awake() override;
    void onDestroy() override;
};

class TextObject final : public platform::Behaviour {
public:
    std::string nameText;
    bool useForBooster = false;
    bool add = false;
    // The last value written, also when the object has no text widget.
    std::string value;

    void UpdateInfor(const std::string& infor);

private:
    void onEnable() override { registerOnce(); }
    void onStart() override { registerOnce(); }
    void registerOnce();
};
