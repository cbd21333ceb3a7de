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

// What the player calls a boost, one and several, in the lines that confirm a purchase.
constexpr std::string_view boostSpokenName(BoostType t, bool several = false) {
    switch (t) {
    case BoostType::FiveBallsBoost: return several ? "packs of five moves" : "five more moves";
    case BoostType::ColorBallBoost: return several ? "rainbow bubbles" : "rainbow bubble";
    case BoostType::BombBallBoost: return several ? "bomb bubbles" : "bomb bubble";
    case BoostType::ThunderHBallBoost: return several ? "horizontal thunders" : "horizontal thunder";
    case BoostType::ThunderVBallBoost: return several ? "vertical thunders" : "vertical thunder";
    case BoostType::None: return "";
    }
    return "";
}
