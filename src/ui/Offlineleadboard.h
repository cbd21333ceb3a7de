#pragma once
#include "platform/behaviour.h"
#include "platform/ref.h"

// Shows the stored best score of the chosen level while the panel is shown.
class Offlineleadboard final : public platform::Behaviour {
public:
    platform::Ref<platform::Object> label;  // the text at "Slot/Score"

private:
    void awake() override;
    void onEnable() override;
    void onDisable() override;
};
