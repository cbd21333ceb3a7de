#pragma once
// One level on the map: its picture, lock, stars in either style and the marker of the level the
// player is at. Everything it shows is read from the store by UpdateState; it writes nothing.
#include "platform/behaviour.h"

#include <string>

class MapLevel final : public platform::Behaviour {
public:
    int Number = 0;
    bool IsLocked = false;
    int StarsCount = 0;
    std::string SceneName;  // a scene to load when the character arrives; empty in this game
    // Scene settings. Each separate star's first child is its filled star; the solid style has one
    // object per star count. Any of them may be none.
    platform::Ref<platform::Object> Lock, PathPivot;
    platform::Ref<platform::Object> Star1, Star2, Star3;
    platform::Ref<platform::Object> SolidStars0, SolidStars1, SolidStars2, SolidStars3;
    // Press feedback: the button grows while the pointer rests on it and shrinks while pressed.
    float OverScale = 1.08f, ClickScale = 0.92f;
    // Touches within this distance of the button's centre (world units) are on it.
    float Radius = 0.45f;

    void UpdateState(int level, bool isLocked);
    void UpdateStars(int level, bool isLocked);
    // The glow under the level the character stands on (child "Eff_Rig_CurrentLevel").
    void VisibleEffectCurrentLevel(bool visible);
    // Where the character stands on this level.
    platform::Vec2 pivot() const;
    void setPressed(bool pressed);
    void setOver(bool over);

private:
    void applyScale();
    bool m_pressed = false, m_over = false;
};

// The level's number, drawn with digit sprites ("mapDigit0".."mapDigit9") as children.
class MapLevelNumber final : public platform::Behaviour {
public:
    float digitWidth = 0.2f;
    int order = 4;

private:
    void onStart() override;
};
