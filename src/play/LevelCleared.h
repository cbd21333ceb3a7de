#pragma once
// The stars of the win window: one to three, by the final score, appearing one after another.
#include "platform/behaviour.h"

class LevelCleared final : public platform::Behaviour {
public:
    // Each carries an Animator with an "appear" clip.
    platform::Ref<platform::Object> star1, star2, star3;

private:
    void onEnable() override;
    platform::Routine laterStar(platform::Ref<platform::Object> star, double delay);
};
