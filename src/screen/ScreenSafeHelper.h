#pragma once
// Keeps an interface widget clear of a notch: it moves down by the height the notch takes from the
// top of the screen (and sideways by the side cut-outs), divided by a ratio. A screen without
// notches leaves it in place.
#include "platform/behaviour.h"
#include "platform/input.h"

class ScreenSafeHelper final : public platform::Behaviour {
public:
    bool tallScreen = true;
    bool wideScreen = false;
    float ratio = 1;
    float addDistanceAndroid = 0;  // taken from ratio to form the divisor
    platform::Vec2 originPosition;

    platform::Vec2 GetTallScreenSafe() const;
    platform::Vec2 GetWideScreenSafe() const;
    // Places the widget again for the screen as it is now (also after a resize).
    void Fit();

private:
    void awake() override;
    void update() override;
    float divisor() const;
    int m_fittedWidth = 0, m_fittedHeight = 0;
    platform::Rect m_fittedArea;
};
