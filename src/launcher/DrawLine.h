#pragma once
// The aim line (its behaviour lands with the launcher work): where the player aims.
#include "platform/behaviour.h"

class DrawLine final : public platform::Behaviour {
public:
    static inline DrawLine* Instance = nullptr;
    // The aim point in world space.
    platform::Vec3 MousePoint;
};
