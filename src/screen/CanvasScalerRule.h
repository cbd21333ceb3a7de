#pragma once
// The canvas's scaling rule: very wide screens and the 768 x 1024 tablet match width and height
// half and half; other screens keep the scene's factor. The scene's factor follows the shape: a
// screen narrower than the 540 x 960 layout matches its width, a wider one its height, so the
// layout always fits. Applied again whenever the screen changes size.
#include "platform/behaviour.h"

class CanvasScalerRule final : public platform::Behaviour {
public:
    static bool matchesHalf(int width, int height) { return width > 1500 || (width == 768 && height == 1024); }
    static float factorFor(int width, int height);
    void Fit();

private:
    void awake() override { Fit(); }
    void update() override;
    int m_width = 0, m_height = 0;
};
