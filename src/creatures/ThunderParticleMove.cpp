/*
 * Puts the sweep at the left start and sets off its animation and particles together. startIn
 * finds it by name and does nothing without one.
 */
#include "creatures/ThunderParticleMove.h"

#include "platform/engine.h"
#include "platform/render.h"

namespace {
constexpr float kSweepStartX = -5;
}

void ThunderParticleMove::StartMove(float y) {
    object().setPosition(platform::Vec3{kSweepStartX, y, 0});
    if (auto* anim = object().get<platform::Animator>()) anim->play("sweep");
    if (auto* burst = object().get<platform::ParticleBurst>()) burst->play();
}

void ThunderParticleMove::startIn(platform::Engine& engine, float y) {
    if (platform::Object* sweep = engine.find("ThunderParticle"))
        if (auto* move = sweep->get<ThunderParticleMove>()) move->StartMove(y);
}

bool ThunderParticleMove::onMessage(std::string_view message) {
    if (message != "StartMove") return false;
    // The message carries no height, so the sweep keeps its current one.
    StartMove(object().position().y);
    return true;
}
