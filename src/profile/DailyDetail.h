#pragma once
#include "platform/behaviour.h"

#include <string>
#include <vector>

// One day of the cycle: the card's label, its picture and the gems it pays.
struct DailyData {
    std::string day;
    std::string icon;
    int reward = 0;
};

// A day card: its label, picture and reward texts, the highlight of today's card, the tick of a
// collected day and its background ("boards": index 0 normal, 1 collected).
class DailyDetail final : public platform::Behaviour {
public:
    platform::Ref<platform::Object> txtDay, goldIcon, txtReward, highLight, check, board;
    std::vector<std::string> boards;

    void Fill(const DailyData& data);
    void SetBoardReceived(int index, bool tick);
    void SetHighlight(bool on);
    bool ticked() const;
};
