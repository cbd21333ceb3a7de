#pragma once
// The bonus window after every seventh level: one boost, or twice that for watching a video, once
// per level. On the map the same class hides the bonus marks of bonus levels already collected.
#include "platform/behaviour.h"

#include <functional>
#include <string>
#include <vector>

class LevelBonusManager final : public platform::Behaviour {
public:
    static thread_local LevelBonusManager* instance;
    static thread_local int currentLevel;
    // The menus' replay flag: set by the win window's Replay when the bonus comes first, so that
    // collecting it, either way, plays the level again instead of going back to the map. Its only
    // copy: whichever way the bonus is collected, takeNextScene clears it.
    static thread_local bool reload;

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
    // The scene a collected bonus leads to: "game" for a replay (clearing the flag) or when there is
    // no map, else "map".
    static std::string takeNextScene(const platform::Engine& engine);
    // Where collecting leads instead of the next scene; set when there is no level to go on to.
    std::function<void()> afterCollect;
    // The rewarded video of the doubled reward is shown by the advert hook; null shows none.
    static thread_local std::function<void()> showRewardedVideo;

private:
    void awake() override;
    void onDestroy() override;
};
