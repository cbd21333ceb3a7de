#pragma once
// The boost offer on the play screen. A boost button uses one boost from the stock when there is
// one; with the stock empty it opens the booster panel, which sells packs of 1, 3 and 5 for gems
// (the gem panel opens when gems are short). A pack only fills the stock: the next press of the
// button takes the boost into the level.
#include "play/BoostType.h"
#include "platform/behaviour.h"

#include <string>
#include <vector>

class BoosterPanel final : public platform::Behaviour {
public:
    platform::Ref<platform::Object> Title, Description, Boost1Price, Boost3Price, Icon;
    std::vector<platform::Ref<platform::Object>> boosterBuy;  // the pack buttons' pictures
    std::string TitleBomb = "BOMB BUBBLE", TitleRainbow = "RAINBOW BUBBLE", TitleMoreBall = "FIVE MORE MOVES",
                TitleThunderHBall = "HORIZONTAL BUBBLE", TitleThunderVBall = "VERTICAL BUBBLE";
    // The offer names what the boost does: five moves are offered at any time, not only when
    // the bubbles run out, and the bomb is no fire ball.
    std::string DescriptionBomb = "POPS EVERY\nBUBBLE AROUND\nWHERE IT LANDS",
                DescriptionRainbow = "POP BUBBLE OF\nANY COLORS\nAROUND IT",
                DescriptionMoreBall = "FIVE MORE\nBUBBLES TO\nSHOOT IN\nTHIS LEVEL",
                DescriptionThunderHBall = "POP BUBBLE OF\nANY COLOR IN\nHORIZONTAL LINE",
                DescriptionThunderVBall = "POP BUBBLE OF\nANY COLOR IN\nVERTICAL LINE";
    std::string IconBomb, IconRaimbow, IconMoreBall, IconThunderH, IconThunderV;
    platform::Ref<platform::Object> boosterPanel;   // "Booster_Panel"
    platform::Ref<platform::Object> buyCoinsPanel;  // shown when gems are short
    BoostType boosterType = BoostType::None;

    static constexpr int Boost1 = 19, Boost3 = 54, Boost5 = 80;
    static constexpr int kSinglePrice = 6;

    // Uses one boost from the stock, or offers packs of it when the stock is empty.
    void ShowBooster(BoostType type);
    void CancelBuyBooster();
    // One boost for kSinglePrice gems, used at once (the gem shop opens when gems are short).
    void PurchaseBooster();
    // A pack of BoostNum: 3 and 5 cost Boost3 and Boost5, any other number Boost1.
    void PurchaseBooster(int BoostNum);
    static int packPrice(int boostNum);
};
