#pragma once
// Fits the play field to the screen: its height to the part clear of notches (the camera zooms out
// and moves up by the notch), and, when the screen changes shape during a level, the width the
// board was laid out for: a narrower screen zooms out to keep it, a wider one shows more of the
// backdrop, which grows to cover the view.
#include "platform/behaviour.h"
#include "platform/input.h"

class PlayFieldFit final : public platform::Behaviour {
public:
    platform::Ref<platform::Object> backdrop;  // scaled to cover the view
    platform::Vec2 backdropSize{1, 1};         // the backdrop sprite's world size at scale 1

    void Fit();

private:
    void awake() override;
    void update() override;
    float m_halfHeight = 0, m_halfWidth = 0, m_centreY = 0;
    platform::Rect m_safe;
    int m_width = 0, m_height = 0;
};
