/*
 * Shows the rating panel, the object's first child, when enough levels were started and no
 * agreement is stored. Any press goes on to the level start and hides the panel, but only an
 * agreement is remembered.
 */
#include "ui/RateUs.h"

#include "platform/runValue.h"
#include "platform/engine.h"
#include "platform/store.h"
#include "platform/storePage.h"
#include "ui/AnimationManager.h"

void RateUs::onStart() {
    platform::Store& store = engine().store();
    int& started = AnimationManager::countRateUs;
    // With the limit at 4, the request first shows at a count of 5.
    if (started <= kLevelsBeforeAsking || store.getInt("RateUs") != 0) return;
    started = 0;
    if (platform::Object* panel = object().child(0)) panel->setActive(true);
    if (suppressAutoOpen) suppressAutoOpen();
}

void RateUs::OnRateUsPressed(int rate) {
    if (rate == 1) {
        // The answer is stored and flushed before the page is opened, so it holds even if the
        // opening fails.
        engine().store().setInt("RateUs", 1);
        engine().store().flush();
        const std::vector<std::string> command = platform::storePageCommand(storeAddress);
        if (opener) opener(command);
        else if (!platform::openStorePage(storeAddress)) engine().log("the store page could not be opened: " + storeAddress);
    }
    if (openLevelStart) openLevelStart();
    if (platform::Object* panel = object().child(0)) panel->setActive(false);
}

// Class-wide values that live for a run (platform/runValue.h): a new engine sets them back to these.
thread_local std::function<bool(const std::vector<std::string>&)> RateUs::opener =
    platform::runValue<std::function<bool(const std::vector<std::string>&)>>({}, []() -> auto& { return opener; });
