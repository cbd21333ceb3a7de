#pragma once
// The play backdrop by level: a new picture every five levels, the cycle of four starting again
// every twenty levels.
#include "platform/behaviour.h"

#include <string>
#include <vector>

class BackGroundChange final : public platform::Behaviour {
public:
    static constexpr int maxStageBackGround = 20;
    std::vector<std::string> backgrounds;  // at least four sprites
    // Which picture level n shows (an index into backgrounds).
    static int pictureFor(int level);

private:
    void awake() override;
};

// The canvas's scaling rule: very wide screens and the 768 x 1024 tablet match width and height
// half and half; other screens keep the scene's factor. The scene's factor follows the shape: a
// screen narrower than the 540 x 960 layout matches its width, a wider one its height, so the
// layout always fits. Applied again whenever the screen changes size.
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

// Room for a banner advert at the bottom: moves the widget to the banner's height.
class SpaceHasBanner final : public platform::Behaviour {
public:
    float distance = 1;
    float addDistanceAndroid = 30;
    void SpaceUI();
};
