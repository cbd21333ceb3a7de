#pragma once
// The small panda drawn inside a panda bubble. It idles while it waits and flies to the goal icon
// when its bubble falls or pops (the flight lands with the creatures work; until then Fly only
// lets go of the bubble).
#include "platform/behaviour.h"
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
    void Fly();
    bool flying() const { return m_flying; }

private:
    bool m_flying = false;
};
