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

// The score bar: fills toward the level's third star. Its children "Star1" and "Star2" mark the
// first two stars' scores along `rectStar`, offset by `dstStar1` and `dstStar2`.
class ProgressBarScript final : public platform::Behaviour {
public:
    static thread_local ProgressBarScript* Instance;
    platform::Ref<platform::Object> rectStar;
    float dstStar1 = 0, dstStar2 = 0;

    void UpdateDisplay(float score);
    void ResetBar();
    bool IsFull() const;

private:
    void awake() override;
    void onStart() override;
    void update() override;
    void onDestroy() override;
    // The level's thresholds are read after the bar is made: the marks go up once they are known.
    bool placeMarks();
    float m_maxWidth = 1;
    bool m_marksPlaced = false;
};

// A marker riding the end of a fill image, shown while the fill is well inside the bar.
class FillFollower final : public platform::Behaviour {
public:
    platform::Ref<platform::Object> fillImage;
    platform::Vec2 offset{0, 0};
    float min = 0.1f, max = 0.9f;

private:
    void onStart() override;
    void lateUpdate() override;
    platform::Vec2 m_origin{0, 0};
};
