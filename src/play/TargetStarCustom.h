#pragma once
// A goal star of a Vertical level: wherever it was left, it lines up along the top of the board.
#include "platform/behaviour.h"

class TargetStarCustom final : public platform::Behaviour {
public:
    float height = 6;

private:
    void update() override;
};
