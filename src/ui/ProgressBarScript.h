#pragma once
#include "platform/behaviour.h"
#include "platform/math.h"
#include "platform/ref.h"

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
