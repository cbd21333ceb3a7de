#pragma once
#include "platform/behaviour.h"

// On the window after the last level, counted each time it is shown: "N of M stars" on its child
// "Stars" over every level there is, and its gold stars "Star1".."Star3" in the tally's share
// (three only for every star of every level).
class GameTally final : public platform::Behaviour {
private:
    void onEnable() override;
};
