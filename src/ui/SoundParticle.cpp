/*
 * Plays sounds for a particle effect's collisions and for its end, which update finds by comparing
 * the burst's state with the one it saw last.
 */
#include "ui/SoundParticle.h"

#include "platform/render.h"
#include "services/SoundBase.h"

namespace {
constexpr int kHitSound = 5;
} // namespace

void SoundParticle::OnParticleCollision() {
    if (SoundBase::Instance) SoundBase::Instance->PlayOneShotSound(kHitSound);
}

void SoundParticle::OnParticleSystemStopped() {
    if (SoundBase::Instance) SoundBase::Instance->PlayOneShotSwish(0);
}

void SoundParticle::update() {
    const auto* burst = object().get<platform::ParticleBurst>();
    const bool playing = burst && burst->isPlaying();
    // A burst that has disappeared counts as stopped too.
    if (m_wasPlaying && !playing) OnParticleSystemStopped();
    m_wasPlaying = playing;
}
