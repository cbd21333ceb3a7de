#pragma once
// A horizontal guide line across the top of the play field that can be drawn in from both ends.
#include "platform/behaviour.h"

class RemainLine final : public platform::Behaviour {
public:
    // Pulls both ends in by half a unit per step.
    void UpdateLine(int step);
    void ResetLine() { UpdateLine(0); }

private:
    void onStart() override;
};
