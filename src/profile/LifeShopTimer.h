#pragma once
#include "platform/behaviour.h"

// A second copy of the countdown, in the life shop: what RefTimer shows, or, where the scene has
// no lives counter (in a level), the countdown the counter will find when the player is back.
class LifeShopTimer final : public platform::Behaviour {
public:
    platform::Ref<platform::Object> RefTimer;
    platform::Ref<platform::Object> Me;  // none: this object's own text

private:
    // After every update: a copy shows the counter's figure of the same frame.
    void lateUpdate() override;
};
