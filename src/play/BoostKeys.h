#pragma once
// Keys 1 to 4 load a boost into the launcher (colour ball, bomb, horizontal and vertical thunder),
// for designers and testers until the boost buttons of the shop are in the play scene.
#include "platform/behaviour.h"

class BoostKeys final : public platform::Behaviour {
private:
    void update() override;
};
