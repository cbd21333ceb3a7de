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

// The score bar: fills toward the level's third star. Its children "Star1" and "Star2" mark the
// first two stars' scores along `rectStar`, offset by `dstStar1` and `dstStar2`.
class ProgressBarScript final : public platform::Behaviour {
public:
    static inline ProgressBarScript* Instance = nullptr;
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
