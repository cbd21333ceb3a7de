/*
 * Turns a level's stored star count and its lock flag into which of its objects are active.
 * UpdateState runs UpdateStars, which reloads StarsCount from the store and sets both star styles
 * from it, then sets the lock. Pressing and hovering are kept as separate flags that meet in
 * applyScale. The number is built once, when MapLevelNumber starts, so a later change of Number
 * leaves the digits as they are.
 */
#include "map/MapLevel.h"

#include "map/PlayerPrefsMapProgressManager.h"
#include "platform/engine.h"
#include "platform/render.h"

#include <string>

namespace {
void show(const platform::Ref<platform::Object>& o, bool visible) {
    if (platform::Object* p = o.get()) p->setActive(visible);
}
void showFilled(const platform::Ref<platform::Object>& star, bool filled) {
    if (platform::Object* s = star.get())
        if (platform::Object* full = s->child(0)) full->setActive(filled);
}
} // namespace

void MapLevel::UpdateState(int level, bool isLocked) {
    UpdateStars(level, isLocked);
    IsLocked = isLocked;
    show(Lock, isLocked);
}

void MapLevel::UpdateStars(int level, bool isLocked) {
    StarsCount = PlayerPrefsMapProgressManager().LoadLevelStarsCount(level);
    showFilled(Star1, StarsCount > 0);
    showFilled(Star2, StarsCount > 1);
    showFilled(Star3, StarsCount > 2);
    // A level not won yet shows no empty stars; a locked one hides its picture behind the lock,
    // and keeps its number on it, so that the player sees how far the path goes.
    const bool anyStars = StarsCount > 0;
    // The separate stars appear together: with 1 star won all three are active and only the first
    // is filled.
    for (const auto* star : {&Star1, &Star2, &Star3}) show(*star, anyStars);
    // The picture is hidden only for a locked level without stars; one with stars keeps it even
    // when locked.
    if (auto* picture = object().get<platform::SpriteRenderer>()) picture->enabled = anyStars || !isLocked;
    show(SolidStars0, StarsCount == 0);
    show(SolidStars1, StarsCount == 1);
    show(SolidStars2, StarsCount == 2);
    show(SolidStars3, StarsCount >= 3);
}

void MapLevel::VisibleEffectCurrentLevel(bool visible) {
    if (platform::Object* marker = object().find("Eff_Rig_CurrentLevel")) marker->setActive(visible);
}

platform::Vec2 MapLevel::pivot() const {
    const platform::Object* p = PathPivot.get();
    return (p ? p : &object())->position().xy();
}

void MapLevel::setPressed(bool pressed) {
    m_pressed = pressed;
    applyScale();
}

void MapLevel::setOver(bool over) {
    m_over = over;
    applyScale();
}

// Pressed wins over hovering, and letting go while still over the button returns to OverScale.
void MapLevel::applyScale() { object().setLocalScale(m_pressed ? ClickScale : m_over ? OverScale : 1.0f); }

void MapLevelNumber::onStart() {
    const MapLevel* level = object().getInParent<MapLevel>();
    if (!level) return;
    const std::string digits = std::to_string(level->Number);
    // Centres the row on the parent: three digits 0.2 wide start at -0.2 and stand at -0.2, 0 and
    // 0.2.
    const float left = -digitWidth * float(digits.size() - 1) / 2;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        platform::Object& d = engine().create(std::string(1, digits[i]), &object());
        d.setLocalPosition({left + digitWidth * float(i), 0, 0});
        auto& sprite = d.add<platform::SpriteRenderer>();
        sprite.sprite = std::string("mapDigit") + digits[i];
        sprite.order = order;
    }
}
