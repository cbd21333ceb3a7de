/*
 * Adds up the stored stars of levels numbered from 1, stopping at the first number without level
 * text, so a gap in the numbering would hide all later levels.
 */
#include "ui/GameTally.h"

#include "platform/engine.h"
#include "platform/resources.h"
#include "platform/store.h"
#include "platform/widget.h"

#include <string>

void GameTally::onEnable() {
    int stars = 0, levels = 0;
    for (int n = 1; engine().resources().loadText("Levels/" + std::to_string(n)).has_value(); ++n, ++levels)
        stars += engine().store().getInt("Level" + std::to_string(n) + "Stars", 0);
    if (platform::Object* tally = object().find("Stars"))
        if (auto* t = tally->get<platform::Text>()) t->text = std::to_string(stars) + " of " + std::to_string(3 * levels) + " stars";
    // Whole division rounds down: 29 stars over 10 levels light 2.
    const int gold = levels > 0 ? stars / levels : 0;
    for (int i = 1; i <= 3; ++i)
        if (platform::Object* star = object().find("Star" + std::to_string(i))) star->setActive(i <= gold);
}
