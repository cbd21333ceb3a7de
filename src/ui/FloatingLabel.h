#pragma once
// A score label that floats up from where points were earned and fades out. It lives under a
// canvas but stands over a world point: it places itself there each frame.
#include "platform/behaviour.h"
#include "platform/math.h"

class FloatingLabel final : public platform::Behaviour {
public:
    platform::Vec2 worldAt;
    float rise = 70;   // reference pixels over its life
    float life = 1;    // seconds

private:
    void awake() override;
    void update() override;
    float m_age = 0;
};
