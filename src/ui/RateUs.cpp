#include "ui/RateUs.h"

#include "platform/runValue.h"
#include "platform/engine.h"
#include "platform/store.h"
#include "platform/storePage.h"
#include "platform/widget.h"
#include "ui/AnimationManager.h"

namespace {
void setText(const platform::Ref<platform::Object>& o, const std::string& value) {
    if (platform::Object* obj = o.get())
        if (auto* t = obj->get<platform::Text>()) t->text = value;
}
} // namespace

void RateUs::onStart() {
    platform::Store& store = engine().store();
    int& started = AnimationManager::countRateUs;
    if (started <= kLevelsBeforeAsking || store.getInt("RateUs") != 0) return;
    started = 0;
    if (platform::Object* panel = object().child(0)) panel->setActive(true);
    if (suppressAutoOpen) suppressAutoOpen();
}

void RateUs::OnRateUsPressed(int rate) {
    if (rate == 1) {
        engine().store().setInt("RateUs", 1);
        engine().store().flush();
        const std::vector<std::string> command = platform::storePageCommand(storeAddress);
        if (opener) opener(command);
        else if (!platform::openStorePage(storeAddress)) engine().log("the store page could not be opened: " + storeAddress);
    }
    if (openLevelStart) openLevelStart();
    if (platform::Object* panel = object().child(0)) panel->setActive(false);
}

void Offlineleadboard::awake() {
    if (!label) label = platform::ref(object().find("Slot/Score"));
}

void Offlineleadboard::onEnable() {
    const int level = engine().store().getInt("OpenLevel");
    setText(label, std::to_string(engine().store().getInt("Score" + std::to_string(level))));
}

void Offlineleadboard::onDisable() { setText(label, ""); }

// Class-wide values that live for a run (platform/runValue.h): a new engine sets them back to these.
thread_local std::function<bool(const std::vector<std::string>&)> RateUs::opener =
    platform::runValue<std::function<bool(const std::vector<std::string>&)>>({}, []() -> auto& { return opener; });
