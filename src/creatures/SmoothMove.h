#pragma once
// Carries its object to the goal icon ("TargetsImage"): down first, then up and across in half a
// second; the object goes a second after it set off.
#include "platform/behaviour.h"
#include "platform/math.h"

class SmoothMove final : public platform::Behaviour {
public:
    platform::Vec3 targetPos;

private:
    void onStart() override;
    platform::Routine fly();
};
