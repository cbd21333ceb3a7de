#pragma once
// The advert hook: one object for the whole run (it survives scene changes). It shows interstitial
// adverts by the rules of the game settings when the game status changes, asks the advert services
// for rewarded videos, and pays a watched video by the purpose set before it was asked for.
//
// The purpose stays set until a video is watched to its end: a video closed early, or asked for
// while none is ready, pays nothing and the purpose waits for the next watched one.
#include "play/GamePlay.h"
#include "platform/behaviour.h"
#include "platform/event.h"

#include <vector>

enum class RewardedAdsType : int {
    GetLifes = 0,
    GetGems = 1,
    GetGoOn = 2,
    GetDailyBonus = 3,
    GetBonus = 4,
    GetSecondChance = 5,
    None = 6,
};

enum class AdType : int {
    NetworkInterstitial = 0,  // the advert network's interstitial
    PartnerInterstitial = 1,  // no service behind it: shows nothing
    ServiceVideo = 2,         // the video service's interstitial video
};

// Show `adType` when the status becomes `gameEvent`, on every everyLevel-th level played.
struct AdEvents {
    GameState gameEvent = GameState::Playing;
    AdType adType = AdType::NetworkInterstitial;
    int everyLevel = 0;
};

struct LevelCounter {
    // Play scenes created in this run, replays included.
    static thread_local int levelsCounted;
};

class AdsEvents final : public platform::Behaviour {
public:
    static thread_local AdsEvents* THIS;
    static thread_local bool created;

    RewardedAdsType currentReward = RewardedAdsType::GetLifes;
    // Game settings: gems for one gem video, and the interstitial rules in the order they apply.
    int rewardedGems = 10;
    std::vector<AdEvents> adsEvents;
    // The moves the second-chance video leaves the player with (not added: set).
    static constexpr int kSecondChanceMoves = 3;

    // A rule for Win waits until the player leaves the win window (ShowAdvertDueAfterWin): shown at
    // once it would hide the falling bubbles, the moves thrown and the stars of the win.
    void CheckAdsEvents(GameState state);
    // Shows the next advert the last win earned, if the player is still in that level; true when
    // one is on the screen now. The loading manager calls it on the way out of a level.
    bool ShowAdvertDueAfterWin();
    void ShowAdByType(AdType adType);
    void ShowAds(bool flag = false);
    void ShowVideo();
    bool GetRewardedServiceReady() const;
    bool rewardedVideoReady() const;
    // Shows the network's rewarded video when one is loaded; otherwise nothing happens.
    void ShowRewardedAds(bool flag = false);
    // Pays the purpose of the video just watched.
    void CheckRewardedAds();

    // A rewarded button's request: the purpose, then the video (nothing without the hook).
    static void Request(RewardedAdsType purpose);

private:
    void awake() override;
    void onDestroy() override;
    void payGoOn();
    void paySecondChance();
    void payBonus();
    void tellEarned(RewardedAdsType paid, int gems);

    platform::Connection m_rewarded;
    // Adverts the last win earned, and the level played (LevelCounter) they belong to.
    std::vector<AdType> m_dueAfterWin;
    int m_dueInLevel = 0;
    int m_winSeenIn = 0;  // the level played whose win was last seen
};
