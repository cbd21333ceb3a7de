#pragma once
// A side wall of the play field: a solid box that the shot rebounds from. At the start it moves
// out to the edge of the lattice, whatever the screen's width made the lattice; on its first touch
// by a flying bubble it has the bubble re-aim at its landing cell.
#include "platform/behaviour.h"

class ColliderToTheSide final : public platform::Behaviour {
public:
    // Scene setting: +1 for the right wall, -1 for the left one.
    float factor = 1;

private:
    void onStart() override;
    void onContact(const platform::Contact& contact) override;
};
