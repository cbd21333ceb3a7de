#pragma once
// The map camera's zoom follows the screen's shape: its half height is ratioAspect times the
// screen's height over its width, so the map is about as wide on every screen.
#include "platform/behaviour.h"

class CameraSize final : public platform::Behaviour {
public:
    float ratioAspect = 3.98f;
    // Height over width rounded to two decimals, halves to even.
    static float aspect(int width, int height);
    void Fit();

private:
    void awake() override;
    void update() override;
    int m_width = 0, m_height = 0;
};

// Rounds to two decimals with halves to even, as the sizers want.
float roundTwoDecimals(float value);
