#pragma once
// The pool of the play scene's light effects: every pop and every broken chain plays a copy made
// when the scene starts, so a long game makes no new objects for them. A copy is busy while it is
// active and frees itself by switching off when its particles are done.
#include "platform/behaviour.h"
#include "platform/resources.h"

#include <vector>

class EffectManager final : public platform::Behaviour {
public:
    static thread_local EffectManager* instance;

    struct EffectDetails {
        platform::Template effect;
        int pool = 1;
        std::vector<platform::Ref<platform::Object>> particles;  // the copies
    };
    // Entry 0: the bubble explosion, entry 1: the chain explosion.
    std::vector<EffectDetails> effectDetails;

    void BubbleExplosion(platform::Vec3 position) { play(0, position); }
    void ChainExplosion(platform::Vec3 position) { play(1, position); }
    // Plays the first free copy of entry k there; with every copy busy, nothing plays.
    void play(std::size_t k, platform::Vec3 position);

private:
    void awake() override;
    void onStart() override;
    void onDestroy() override;
};
