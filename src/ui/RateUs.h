#pragma once
// The rating request on the map.
#include "platform/behaviour.h"

#include <functional>
#include <string>
#include <vector>

class RateUs final : public platform::Behaviour {
public:
    // The levels started since the request last showed are AnimationManager::countRateUs.
    static constexpr int kLevelsBeforeAsking = 4;
    // The game's store page; scene content.
    std::string storeAddress;
    // Opens the store page; the desktop opener unless a test puts its own here.
    static thread_local std::function<bool(const std::vector<std::string>&)> opener;
    // The map's automatic opening of the level-start window, and the window itself for a level.
    std::function<void()> suppressAutoOpen;
    std::function<void()> openLevelStart;

    // rate 1: the player agreed, the request never comes back and the store page opens.
    void OnRateUsPressed(int rate);

private:
    void onStart() override;
};
