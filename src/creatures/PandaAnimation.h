#pragma once
// The small panda drawn inside a panda bubble. It idles while it waits (its bubble is a goal item
// from the moment it starts idling) and flies to the goal icon when its bubble falls or pops.
#include "platform/behaviour.h"
#include "platform/random.h"
#include "platform/render.h"

#include <string>
#include <vector>

class ball;

class PandaAnimation final : public platform::Behaviour {
public:
    std::vector<std::string> SmallPandaAnimation;  // idle frames
    bool CanAnimation = true;
    platform::Ref<platform::Object> characterInBall;
    platform::Ref<::ball> ball;

    void Anim();
    // Leaves for the goal icon; the caller has taken the panda out of its bubble.
    void Fly();
    bool flying() const { return m_flying; }

private:
    void awake() override;
    platform::Routine idle();
    platform::Routine flight();
    bool m_flying = false;
    platform::Random m_random;
};
