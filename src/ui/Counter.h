#pragma once
// A live HUD number chosen by the object's name: "Moves" shows the moves left, "Level" the level
// being played, "Lifes" and "Gems" the player's lives and gems.
#include "platform/behaviour.h"

class Counter final : public platform::Behaviour {
public:
    // At this many moves or fewer the moves counter plays its warning clip, with the alert sound,
    // each time the clip has run out while play goes on.
    static constexpr float kFewMoves = 3;
    // The warning clip of the object's Animator (the moves counter's own content).
    std::string alertClip = "alert";
    // A second text that copies the moves.
    platform::Ref<platform::Object> T;

    // Shortest decimal form of a count: 25, not 25.0.
    static std::string shortest(float value);
    // The goal in words: the chosen level's goal on the map, the level's mode in play; empty for
    // goals that need no words.
    std::string GetTarget() const;
    // A boost stock on its button: "+" (buy one) when empty, else the count.
    static std::string GetPlus(int boostCount);

private:
    void update() override;
    void warnOfFewMoves();
};
