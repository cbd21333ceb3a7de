#pragma once
// The bonus window after every seventh level: one boost, or twice that for watching a video, once
// per level. On the map the same class hides the bonus marks of bonus levels already collected.
#include "platform/behaviour.h"

#include <functional>
#include <string>
#include <vector>

class LevelBonusManager final : public platform::Behaviour {
public:
    static inline LevelBonusManager* instance = nullptr;
    static inline int currentLevel = 1;
    // Set by the menus when the level is to be played again instead of going back to the map.
    static inline bool reload = false;

    bool hideUIWorldMap = false;
    platform::Ref<platform::Object> window;  // ImageWidget
    platform::Ref<platform::Object> bonusScene;
    platform::Ref<platform::Object> buttonCollectX2;
    std::vector<std::string> Sprites;
    std::vector<std::string> inforBooster;
    platform::Ref<platform::Object> txt_inforBooster;  // Text
    std::vector<platform::Ref<platform::Object>> levels;
    int reward = 0;

    bool CheckStageSpecial() const { return currentLevel % 7 == 0; }
    bool CheckBonusReceived(int level) const;
    void SaveBonusReceived(int level);
    void VisibleBonusScene(bool visible);
    void OnCloseScenePressed();
    void OnGetRewardPressed();
    void GetReward(int number);
    // Where collecting leads instead of the next scene; set when there is no level to go on to.
    std::function<void()> afterCollect;
    // The rewarded video of the doubled reward is shown by the advert hook; null shows none.
    static inline std::function<void()> showRewardedVideo;

private:
    void awake() override;
    void onDestroy() override;
};
