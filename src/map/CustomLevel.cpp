/*
 * Runs the list of level buttons. The map creates the buttons through makeButton when it awakes;
 * when enabled it refreshes their locks and stars from the saved progress and turns to the page of
 * the newest open level. A press stores the level number under "OpenLevel", hides the list and
 * hands over to the profile, or to a plain panel if there is none.
 */
#include "map/CustomLevel.h"

#include "map/PlayerPrefsMapProgressManager.h"
#include "platform/engine.h"
#include "platform/store.h"
#include "platform/widget.h"
#include "profile/InitScript.h"

#include <algorithm>
#include <string>

namespace {
PlayerPrefsMapProgressManager& progress() {
    static PlayerPrefsMapProgressManager reader;
    return reader;
}
} // namespace

// Level 1 is open from the start. Level 5 opens once level 4 has at least one star.
bool CustomLevel::IsLocked() const { return number > 1 && progress().LoadLevelStarsCount(number - 1) == 0; }

void CustomLevel::UpdateState() {
    const bool locked = IsLocked();
    StarsCount = progress().LoadLevelStarsCount(number);
    for (std::size_t i = 0; i < stars.size(); ++i)
        if (platform::Object* s = stars[i].get()) s->setActive(!locked && int(i) < StarsCount);
    showLocked(locked);
}

void CustomLevel::showLocked(bool locked) {
    if (platform::Object* l = lockIcon.get()) l->setActive(locked);
    if (platform::Object* l = label.get()) l->setActive(!locked);
    const std::string& picture = locked ? lockedPicture : openPicture;
    if (auto* image = object().get<platform::ImageWidget>(); image && !picture.empty()) image->sprite = picture;
}

void CustomLevel::Unlock() { showLocked(false); }

void CustomLevel::Press() {
    platform::Engine& e = engine();
    // Stored before a window opens, because LevelLoader reads this key to learn which level to
    // play.
    e.store().setInt("OpenLevel", number);
    e.store().flush();
    if (platform::Object* l = list.get()) l->setActive(false);
    // The profile opens the level-start window with the level's stars and goal; without one the
    // panel is shown as it is.
    if (InitScript* profile = InitScript::Instance) {
        profile->OnLevelClicked(&object(), {number});
        return;
    }
    if (platform::Object* p = panel.get()) p->setActive(true);
    if (platform::Object* t = panelText.get())
        if (auto* text = t->get<platform::Text>()) text->text = "Level " + std::to_string(number);
}

std::vector<CustomLevel*> CustomLevelMap::buttons() const {
    std::vector<CustomLevel*> out;
    object().getAllInChildren(out, true);
    return out;
}

void CustomLevelMap::awake() {
    if (!makeButton) return;
    for (int n = 1; n <= howManyLevels; ++n) {
        // The slot is the place within a page: with 20 per page, level 21 gets slot 0. The max
        // keeps a perPage of 0 from dividing by zero.
        CustomLevel& level = makeButton(object(), n, (n - 1) % std::max(perPage, 1));
        level.number = n;
        // The handler holds a Ref and looks it up at the click, so it does nothing if the button
        // is gone by then.
        const platform::Ref<CustomLevel> self = platform::ref(level);
        if (auto* button = level.object().get<platform::Button>())
            button->onClick.subscribe([self] {
                // The lock icon decides, so that UnlockAll opens every level.
                CustomLevel* l = self.get();
                const platform::Object* lock = l ? l->lockIcon.get() : nullptr;
                if (l && !(lock && lock->activeSelf())) l->Press();
            });
    }
}

void CustomLevelMap::onEnable() {
    for (CustomLevel* level : buttons()) level->UpdateState();
    // Open on the page of the newest level.
    int newest = 1;
    for (CustomLevel* level : buttons())
        if (!level->IsLocked()) newest = std::max(newest, level->number);
    ShowPage((newest - 1) / std::max(perPage, 1));
}

void CustomLevelMap::ShowPage(int page) {
    // The inner max keeps the upper bound from falling below 0 when there are no pages, which
    // clamp requires.
    m_page = std::clamp(page, 0, std::max(pageCount() - 1, 0));
    for (CustomLevel* level : buttons()) level->object().setActive((level->number - 1) / std::max(perPage, 1) == m_page);
    if (platform::Object* t = pageText.get())
        if (auto* text = t->get<platform::Text>())
            text->text = std::to_string(m_page + 1) + " / " + std::to_string(std::max(pageCount(), 1));
}

// Changes the look alone and saves nothing: the next onEnable sets the locks from the stars again.
void CustomLevelMap::UnlockAll() {
    for (CustomLevel* level : buttons()) level->Unlock();
}
