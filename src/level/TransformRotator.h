#pragma once
// Turns its object about the screen axis by `speed` degrees every physics step (the wheels of the
// plus3, fire and thunder bubbles). On the object named "switch (1)" it also pulses the sprite's
// opacity between 0.19 and 1.
#include "platform/behaviour.h"

class TransformRotator final : public platform::Behaviour {
public:
    float speed = -1;

private:
    void awake() override;
    void fixedUpdate() override;
    bool m_pulse = false;
    bool m_fading = true;
};
