#pragma once
// The extra-move pickup that a plus3 bubble lets out: on "PlayAnim" it swings over to the cannon
// and, on arrival, gives the player one move.
#include "platform/behaviour.h"
#include "platform/curve.h"

class PlusBall final : public platform::Behaviour {
public:
    void PlayAnim();

private:
    bool onMessage(std::string_view message) override;
    platform::Routine flight();
    bool m_started = false;
};
