#pragma once
#include "platform/behaviour.h"
#include "platform/ref.h"

// Copies another object's sprite onto `follower` every frame.
class SpriteFollower final : public platform::Behaviour {
public:
    platform::Ref<platform::Object> source, follower;

private:
    void update() override;
};
