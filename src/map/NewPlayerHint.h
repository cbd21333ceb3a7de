#pragma once
// On the map of a player who has won nothing yet: the first level's ring pulses and an arrow bobs
// over it, until the first touch anywhere.
#include "platform/behaviour.h"

class NewPlayerHint final : public platform::Behaviour {
public:
    platform::Ref<platform::Object> ring;   // the level's current-level ring
    platform::Ref<platform::Object> arrow;  // shown only while hinting
    platform::Vec2 arrowAt{0, 0.95f};       // the arrow's rest, local to its parent
    float bob = 0.18f;                      // world units up and down
    float period = 1.1f;                    // seconds a pulse

    bool hinting() const { return m_hinting; }

private:
    void onStart() override;
    void update() override;
    void stop();
    float m_time = 0;
    bool m_hinting = false;
};
