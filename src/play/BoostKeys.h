#pragma once
// Keys 1 to 4 load a boost into the launcher (colour ball, bomb, horizontal and vertical thunder),
// key 5 adds five moves: a designer's cheat, on only with `--designer`. Players get their boosts
// from the profile.
#include "platform/behaviour.h"

class BoostKeys final : public platform::Behaviour {
public:
    // set by the command line
    static thread_local bool enabled;

private:
    void update() override;
};
