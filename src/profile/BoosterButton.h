#pragma once
#include "play/BoostType.h"
#include "platform/behaviour.h"

class BoosterPanel;

// A boost button of the play screen: pressed, it asks its panel for its boost.
class BoosterButton final : public platform::Behaviour {
public:
    BoostType boostType = BoostType::None;
    platform::Ref<BoosterPanel> boosterPanel;
    void OnPressed();
};
