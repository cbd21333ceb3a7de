#pragma once
// The boosts a player takes into a level. The value names are also the store keys of the boost
// stocks and the names of the HUD texts that show them.
#include <string_view>

enum class BoostType : int {
    FiveBallsBoost = 0,
    ColorBallBoost = 1,
    BombBallBoost = 2,
    ThunderHBallBoost = 3,
    ThunderVBallBoost = 4,
    None = 5,
};

constexpr std::string_view boostTypeName(BoostType t) {
    switch (t) {
    case BoostType::FiveBallsBoost: return "FiveBallsBoost";
    case BoostType::ColorBallBoost: return "ColorBallBoost";
    case BoostType::BombBallBoost: return "BombBallBoost";
    case BoostType::ThunderHBallBoost: return "ThunderHBallBoost";
    case BoostType::ThunderVBallBoost: return "ThunderVBallBoost";
    case BoostType::None: return "None";
    }
    return "None";
}
