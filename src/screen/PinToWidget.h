#pragma once
// Keeps a world sprite on an interface widget: the goal icon beside the goal count in the top bar.
// The bar is laid out by the canvas and the world by the camera, which scale differently with the
// screen's shape (on a screen narrower than 9:16 the world's left edge lies further in), so a
// fixed world place would leave the bar. Every frame the object goes to the widget's centre and,
// with scalePerUnit set, takes a scale of scalePerUnit times the widget's height in world units.
#include "platform/behaviour.h"
#include "platform/ref.h"

class PinToWidget final : public platform::Behaviour {
public:
    platform::Ref<platform::Object> widget;
    float scalePerUnit = 0;  // 0 leaves the scale alone

    void Fit();

private:
    void awake() override { Fit(); }
    void lateUpdate() override { Fit(); }
};
