/*
 * Collects the level buttons below its object and copies a chosen level's star count onto the
 * window's three stars.
 */
#include "map/StarWindowPlayShow.h"

#include "map/MapLevel.h"
#include "platform/object.h"

namespace {
void show(const platform::Ref<platform::Object>& o, bool visible) {
    if (platform::Object* p = o.get()) p->setActive(visible);
}
} // namespace

void StarWindowPlayShow::onStart() { findLevels(); }

void StarWindowPlayShow::findLevels() {
    std::vector<MapLevel*> found;
    object().getAllInChildren(found, true);
    Levels.clear();
    for (MapLevel* level : found) Levels.push_back(platform::ref(*level));
}

void StarWindowPlayShow::HideAllStar() {
    show(star1, false);
    show(star2, false);
    show(star3, false);
}

void StarWindowPlayShow::ShowStar(int index) {
    // A level chosen before this behaviour's first frame (a script's first tap) still finds them.
    if (Levels.empty()) findLevels();
    if (index < 0 || index >= int(Levels.size())) return;
    // The list holds references, so a button that has gone since it was collected is noticed here.
    const MapLevel* level = Levels[std::size_t(index)].get();
    if (!level) return;
    // Uses the count the button last loaded, not the store, so MapLevel::UpdateStars must have run
    // before. A count of 2 lights the first two stars.
    show(star1, level->StarsCount > 0);
    show(star2, level->StarsCount > 1);
    show(star3, level->StarsCount > 2);
}
