#pragma once
// The bottom decoration grows with the screen's width over its height; as a child of a camera it
// keeps to the bottom edge of the view.
#include "platform/behaviour.h"

namespace platform {
class Camera;
}

class BottomSize final : public platform::Behaviour {
public:
    float ratioAspect = 3.98f;
    void Fit();

private:
    void awake() override;
    void onStart() override;
    void update() override;
    const platform::Camera* parentCamera() const;
    int m_width = 0, m_height = 0;
    float m_halfHeight = 0;
};
