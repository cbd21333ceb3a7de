#pragma once
// The thunder sweep across a row: one scene object ("ThunderParticle") whose burst and animation
// run from the left edge along the row that the thunder took.
#include "platform/behaviour.h"

class ThunderParticleMove final : public platform::Behaviour {
public:
    void StartMove(float y);
    // Runs the scene's thunder sweep at height y, if the scene has one.
    static void startIn(platform::Engine& engine, float y);

private:
    // "StartMove" by name keeps the effect's current height.
    bool onMessage(std::string_view message) override;
};
