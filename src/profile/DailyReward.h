#pragma once
// The daily reward on the map: a cycle of days, one gem reward a day, the next day due 24 hours
// after the last collection; a rewarded video doubles the day's reward. Locked until the third
// level has a star. Its progress is kept in the store ("DayReward", "GetReward",
// "GetRewardDouble", "FirstLoginApp", "TimeNextDay", "TimeGetReward").
//
// Dates come from the platform clock only. A day is due when the clock has reached "TimeNextDay":
// a clock set back makes the wait longer, never a second reward; a clock set forward makes at most
// the next day due (an uncollected day stays on offer, however many days pass).
#include "platform/behaviour.h"
#include "profile/DailyDetail.h"

#include <cstdint>
#include <string>
#include <vector>

namespace platform {
struct DateTime;
}

class DailyReward final : public platform::Behaviour {
public:
    static thread_local DailyReward* instance;
    static constexpr int addTimeNextDay = 1;

    std::vector<DailyData> dailyDatas;
    std::vector<platform::Ref<DailyDetail>> dailyDetails;
    int dayReward = 0;
    int prevDayReward = 0;
    bool pressCollect = false;
    bool pressCollectDouble = false;
    int currentLevel = 0;
    int starLevel3 = 0;
    bool openWindowPlay = false;
    // The collect buttons' pictures: index 0 the active look, 1 spent or locked.
    platform::Ref<platform::Object> btnCollect, btnCollectDouble;
    std::vector<std::string> buttonCollect, buttonCollectDouble;
    platform::Ref<platform::Object> txtUpdateTime, txtRemainTimeInMenu;
    platform::Ref<platform::Object> dailyScene, buttonDailyBonus, effect_gold;
    // A mark on the map's daily button, shown while a day's reward waits to be collected.
    platform::Ref<platform::Object> badge;
    // Where the collect button stands with and without the doubling video beside it.
    float collectXWithVideo = -106.27f, collectXAlone = 0;

    // Open once the third level has a star, whichever level was chosen last (a replay of an
    // earlier level does not lock it again).
    bool unlocked() const { return starLevel3 >= 1; }
    int GetReward() const;
    void OnDailyRewardPressed();
    void OnDailyDoubleRewardPressed();
    void CompleteEarnReward(bool earnDouble);
    void OffDailyScene();
    void OpenDailyBonus();
    void OnClosePressed();
    // Moves on to the next day when it is due and today's reward was collected.
    void Reward();
    // Seconds from now until "TimeNextDay" (negative once it has passed); false when it is unset
    // or unreadable.
    bool secondsToNextDay(std::int64_t& seconds) const;
    // The doubling video was watched: twice the day's reward, or once more after a normal collection.
    void PayDoubleVideo();

private:
    void awake() override;
    void onDestroy() override;
    void update() override;
    platform::Routine EffectOpenDailyDetail();
    platform::Routine closing();
    void openOnANewDay();
    void showButtons(int collectLook, int doubleLook);
    void highlightToday();
    platform::DateTime now() const;
};
