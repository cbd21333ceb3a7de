#pragma once
// A live HUD number chosen by the object's name: "Moves" shows the moves left, "Level" the level
// being played, "Lifes" and "Gems" the player's lives and gems.
#include "platform/behaviour.h"

class Counter final : public platform::Behaviour {
public:
    // Shortest decimal form of a count: 25, not 25.0.
    static std::string shortest(float value);

private:
    void update() override;
};

// The score bar: fills toward the level's third star.
class ProgressBarScript final : public platform::Behaviour {
public:
    static inline ProgressBarScript* Instance = nullptr;
    void UpdateDisplay(float score);
    void ResetBar();
    bool IsFull() const;

private:
    void awake() override;
    void onDestroy() override;
    float m_maxWidth = 1;
};
