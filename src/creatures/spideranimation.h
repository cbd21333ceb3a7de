#pragma once
// The spider drawn in a spider bubble: it twitches now and then while it waits and, when its bubble
// pops or falls, its net bursts and it drops off its thread, turning and fading.
#include "platform/behaviour.h"
#include "platform/random.h"

#include <string>
#include <vector>

class spideranimation final : public platform::Behaviour {
public:
    std::vector<std::string> AnimSprites;  // idle frames

    // Takes the spider out of its bubble for its fall; it removes itself when the fall is over.
    void DestroySpider();
    // The spider of a bubble (its child "spider"), or nothing when the bubble has none left.
    static void destroyOf(platform::Object& bubble);

private:
    void awake() override;
    void onStart() override;
    platform::Routine idle();
    platform::Routine burstNet(platform::Ref<platform::Object> net);
    platform::Routine fall();
    bool m_dying = false;
    platform::Random m_random;
};
