/*
 * Keeps a pool of ready copies for each effect, so playing one reuses an object instead of
 * creating it. onStart fills the pools with inactive copies, and play wakes the first inactive one
 * it finds, places it and starts its bursts. A copy is free again once it is inactive; while all
 * are active, a request is dropped.
 */
#include "creatures/EffectManager.h"

#include "platform/runValue.h"
#include "platform/engine.h"
#include "platform/render.h"

void EffectManager::awake() { instance = this; }

void EffectManager::onDestroy() {
    // Clears the pointer only if it is still this one, so a manager that took over stays
    // reachable.
    if (instance == this) instance = nullptr;
}

void EffectManager::onStart() {
    for (EffectDetails& entry : effectDetails) {
        const std::string& name = entry.effect.name;
        const std::size_t slash = name.rfind('/');
        // An effect named "fx/pop" gets a container called "_pop"; a name without a slash is used
        // whole.
        platform::Object& container =
            engine().create("_" + (slash == std::string::npos ? name : name.substr(slash + 1)), &object());
        container.setLocalPosition({0, 0, 0});
        entry.particles.clear();
        for (int i = 0; i < entry.pool; ++i) {
            platform::Object* copy = engine().instantiate(entry.effect, {0, 0, 0}, &container);
            if (!copy) break;
            copy->setActive(false);
            entry.particles.push_back(platform::ref(*copy));
        }
    }
}

void EffectManager::play(std::size_t k, platform::Vec3 position) {
    if (k >= effectDetails.size()) return;
    for (platform::Object* copy : platform::live(effectDetails[k].particles)) {
        if (copy->activeSelf()) continue;
        copy->setActive(true);
        copy->setPosition(position);
        std::vector<platform::ParticleBurst*> bursts;
        copy->getAllInChildren<platform::ParticleBurst>(bursts);
        for (platform::ParticleBurst* b : bursts) b->play();
        return;
    }
}

// Class-wide values that live for a run (platform/runValue.h): a new engine sets them back to these.
thread_local EffectManager* EffectManager::instance =
    platform::runValue<EffectManager*>(nullptr, []() -> auto& { return instance; });
