#pragma once
#include "platform/behaviour.h"

// A particle effect's sounds on the main player: a hit when a particle strikes something, swish 0
// when the effect has died away.
class SoundParticle final : public platform::Behaviour {
public:
    void OnParticleCollision();
    void OnParticleSystemStopped();

private:
    void update() override;
    bool m_wasPlaying = false;
};
