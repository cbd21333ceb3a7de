#pragma once
#include "platform/behaviour.h"

// The scene's music ("Music"): starts with the scene at the stored volume and loops.
class BackgroundMusic final : public platform::Behaviour {
private:
    void onStart() override;
};
