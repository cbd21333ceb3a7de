#pragma once
// A rescued creature: it appears where its bubble fell, drops swinging to the ground at the bottom
// of the screen, walking as it goes, and stands on its landing spot until the level ends.
#include "platform/behaviour.h"
#include "platform/math.h"

class CharacterFall final : public platform::Behaviour {
public:
    float gravityForce = 0.1f;  // share of the physics gravity pulling it down on its way
    float speed = 0.1f;         // units per second
    platform::Vec2 target;
    int layer = 0;  // kept from the landing point
    platform::Ref<platform::Object> character_anim_ground;  // the standing look
    platform::Ref<platform::Object> character_anim_fall;    // the falling look
    float angle = 0;  // seconds so far, for the swing

    // Lands a little to either side of the point, so creatures freed together stand apart.
    void SetTarget(platform::Vec2 point);
    void SetLayer(int value) { layer = value; }
    bool landed() const { return m_landed; }

private:
    void onStart() override;
    void fixedUpdate() override;
    platform::Routine appear();
    bool m_landed = false;
};
