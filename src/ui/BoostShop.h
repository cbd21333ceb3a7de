#pragma once
// The single-boost shop ("BoostShop"): one boost, its picture, words and price, bought for gems.
// Its lists are indexed by BoostType and filled by the scene.
#include "play/BoostType.h"
#include "platform/behaviour.h"

#include <string>
#include <vector>

class BoostShop final : public platform::Behaviour {
public:
    std::vector<std::string> icons, titles, descriptions;
    std::vector<int> prices;
    platform::Ref<platform::Object> icon, title, description, price;
    BoostType boostType = BoostType::None;

    // Pauses the level and opens the shop for that boost.
    void SetBoost(BoostType type);
    void BuyBoost();
    int priceOf(BoostType type) const;

private:
    // The level stays paused for as long as the shop is open.
    void update() override;
};
