/*
 * Turns status changes into interstitials and rewarded videos into payments. awake installs the
 * hooks of GamePlay and LevelBonusManager and listens for the rewarded event; onDestroy takes them
 * back. A status goes through CheckAdsEvents, which shows an advert at once or, for a win, queues
 * it until ShowAdvertDueAfterWin is called. A rewarded video starts with a purpose in
 * currentReward; when the event fires, CheckRewardedAds reads it, pays and clears it.
 * LevelCounter::levelsCounted ties queued adverts to the level that earned them.
 */
#include "profile/AdsEvents.h"

#include "platform/runValue.h"
#include "level/LevelData.h"
#include "play/LevelBonusManager.h"
#include "play/mainscript.h"
#include "platform/adverts.h"
#include "platform/engine.h"
#include "platform/render.h"
#include "profile/DailyReward.h"
#include "profile/InitScript.h"
#include "services/Notice.h"
#include "ui/AnimationManager.h"
#include "ui/LoadLevelManager.h"

namespace {
using platform::Adverts;

AnimationManager* windowController(platform::Engine& e, const char* name) {
    platform::Object* w = e.findPath(std::string("Canvas/") + name);
    return w ? w->get<AnimationManager>() : nullptr;
}
} // namespace

void AdsEvents::awake() {
    if (created) {
        // The run has its hook already: this scene's copy goes.
        engine().remove(object());
        return;
    }
    created = true;
    THIS = this;
    engine().keepAcrossScenes(object());
    m_rewarded = engine().adverts().rewarded.connect([this] { CheckRewardedAds(); });
    // The hooks are static, so they capture nothing and look THIS up at each call.
    GamePlay::statusHook = [](GameState s) {
        if (THIS) THIS->CheckAdsEvents(s);
    };
    GamePlay::rewardedVideoReady = [] { return THIS && THIS->rewardedVideoReady(); };
    LevelBonusManager::showRewardedVideo = [] { Request(RewardedAdsType::GetBonus); };
}

void AdsEvents::onDestroy() {
    // A duplicate dropped by awake never became THIS, so its end must leave the surviving object's
    // hooks alone.
    if (THIS != this) return;
    m_rewarded.end();
    THIS = nullptr;
    created = false;
    GamePlay::statusHook = nullptr;
    GamePlay::rewardedVideoReady = nullptr;
    LevelBonusManager::showRewardedVideo = nullptr;
}

void AdsEvents::CheckAdsEvents(GameState state) {
    const int played = LevelCounter::levelsCounted;
    // The status comes back to Win after a bonus is collected: a level's win earns its adverts once.
    const bool winAgain = state == GameState::Win && m_winSeenIn == played;
    // Recorded after winAgain is worked out; the other way round, even the first win would count
    // as repeated and earn nothing.
    if (state == GameState::Win) m_winSeenIn = played;
    for (const AdEvents& rule : adsEvents) {
        // Both zero checks matter: 0 % n is 0, so a rule would fire before any level was counted,
        // and everyLevel 0 would divide by zero below.
        if (rule.gameEvent != state || played <= 0 || rule.everyLevel <= 0) continue;
        engine().log(std::to_string(played) + "\t" + std::to_string(rule.everyLevel));
        // With everyLevel 3, level 6 gives 6 % 3 = 0 and the rule fires; level 7 gives 1 and it is
        // skipped.
        if (played % rule.everyLevel != 0 || winAgain) continue;
        if (state != GameState::Win) {
            ShowAdByType(rule.adType);
            continue;
        }
        // The first rule due in a level drops what an earlier level left; later rules find the
        // numbers equal and append, which keeps the rules' order.
        if (m_dueInLevel != played) m_dueAfterWin.clear();
        m_dueInLevel = played;
        m_dueAfterWin.push_back(rule.adType);
    }
}

bool AdsEvents::ShowAdvertDueAfterWin() {
    // Earned in a level since left some other way: it is not this level's to show.
    if (m_dueInLevel != LevelCounter::levelsCounted) m_dueAfterWin.clear();
    // One that cannot show now (a service not ready, the bonus's video still on the screen) is
    // dropped, as an interstitial shown at once would have been.
    platform::Adverts& ads = engine().adverts();
    while (!m_dueAfterWin.empty()) {
        const AdType next = m_dueAfterWin.front();
        m_dueAfterWin.erase(m_dueAfterWin.begin());
        // ShowAdByType returns nothing, so success is read from the advert counter. The loop stops
        // at the first advert shown and leaves the rest queued for another call in the same level.
        const int before = ads.interstitialsShown;
        ShowAdByType(next);
        if (ads.interstitialsShown > before) return true;
    }
    return false;
}

// PartnerInterstitial matches neither branch, so the counter stays put and the queue moves on to
// its next entry.
void AdsEvents::ShowAdByType(AdType adType) {
    if (adType == AdType::ServiceVideo) ShowVideo();
    else if (adType != AdType::PartnerInterstitial) ShowAds();
}

void AdsEvents::ShowAds(bool) {
    engine().log("interstitial shown at status " + std::to_string(int(GamePlay::GameStatus())));
    if (!engine().adverts().showInterstitial(engine(), Adverts::Service::MobileNetwork))
        engine().log("Interstitial is not ready yet");
}

void AdsEvents::ShowVideo() {
    engine().log("service video shown at status " + std::to_string(int(GamePlay::GameStatus())));
    engine().adverts().showInterstitial(engine(), Adverts::Service::VideoService);
}

bool AdsEvents::GetRewardedServiceReady() const {
    return engine().adverts().rewardedVideoReady(Adverts::Service::VideoService);
}

bool AdsEvents::rewardedVideoReady() const {
    return engine().adverts().rewardedVideoReady(Adverts::Service::MobileNetwork);
}

void AdsEvents::ShowRewardedAds(bool) {
    if (rewardedVideoReady()) engine().adverts().showRewardedVideo(engine(), Adverts::Service::MobileNetwork);
}

void AdsEvents::Request(RewardedAdsType purpose) {
    if (!THIS) return;
    // Stored before the video is asked for, because the rewarded event brings no purpose with it.
    THIS->currentReward = purpose;
    THIS->ShowRewardedAds();
}

void AdsEvents::CheckRewardedAds() {
    platform::Engine& e = engine();
    InitScript* profile = InitScript::Instance;
    const RewardedAdsType paid = currentReward;
    // The notice reports the measured difference, as the daily bonus decides its own amount: 40
    // gems before and 60 after read as "+20 gems".
    const int gemsBefore = profile ? profile->Gems() : 0;
    switch (paid) {
    case RewardedAdsType::GetLifes:
        if (profile) profile->RestoreLifes();
        if (AnimationManager* shop = windowController(e, "LiveShop"); shop && shop->object().activeSelf())
            shop->CloseMenu(true);
        break;
    case RewardedAdsType::GetGems:
        if (platform::Object* gold = e.findPath("Canvas/eff_gold")) {
            gold->setActive(true);
            if (auto* particles = gold->get<platform::ParticleBurst>()) particles->play();
        }
        if (profile) profile->AddGems(rewardedGems);
        if (AnimationManager* shop = windowController(e, "GemsShop"); shop && shop->object().activeSelf())
            shop->CloseMenu(false);
        break;
    case RewardedAdsType::GetGoOn:
        payGoOn();
        break;
    case RewardedAdsType::GetDailyBonus:
        // PayDoubleVideo adds the day's reward twice, or once if the normal collection was already
        // made. When the double is already taken it adds nothing, and no notice appears.
        if (DailyReward* daily = DailyReward::instance) daily->PayDoubleVideo();
        break;
    case RewardedAdsType::GetBonus:
        // Cleared before paying, since payBonus goes on to load a scene; this path also returns
        // early, so it shows no notice.
        currentReward = RewardedAdsType::None;
        payBonus();
        return;
    case RewardedAdsType::GetSecondChance:
        paySecondChance();
        break;
    case RewardedAdsType::None:
        return;
    }
    currentReward = RewardedAdsType::None;
    tellEarned(paid, profile ? profile->Gems() - gemsBefore : 0);
}

// The video's end says what it paid, over the advert panel that is still up.
void AdsEvents::tellEarned(RewardedAdsType paid, int gems) {
    std::string what;
    switch (paid) {
    case RewardedAdsType::GetLifes: what = "lives refilled"; break;
    case RewardedAdsType::GetGems:
    case RewardedAdsType::GetDailyBonus: what = gems > 0 ? "+" + std::to_string(gems) + " gems" : ""; break;
    case RewardedAdsType::GetGoOn: what = std::to_string(AnimationManager::kVideoContinueMoves) + " more moves"; break;
    case RewardedAdsType::GetSecondChance: what = std::to_string(kSecondChanceMoves) + " last moves"; break;
    case RewardedAdsType::GetBonus:
    case RewardedAdsType::None: break;
    }
    if (!what.empty()) Notice::show(engine(), "Reward earned: " + what);
}

void AdsEvents::payGoOn() {
    if (AnimationManager* offer = windowController(engine(), "MenuPreGameOver")) offer->GoOnFailed();
}

void AdsEvents::paySecondChance() {
    // Only a level that is waiting on its continue offer takes the moves.
    AnimationManager* offer = windowController(engine(), "MenuPreGameOver");
    if (!offer) return;
    // The limit and its displayed copy are set together, so both read 3 whatever was left before.
    LevelData::limitAmount = kSecondChanceMoves;
    LevelData::limitAmountDisplay = kSecondChanceMoves;
    GamePlay::SetGameStatus(GameState::WaitAfterClose);
    if (platform::Object* character = engine().find("LauncherCharacter"))
        if (auto* animator = character->get<platform::Animator>()) animator->setTrigger("more_balls");
    offer->object().setActive(false);
    if (mainscript* m = mainscript::Instance) m->StopAllCoroutine();
    if (GamePlay* owner = GamePlay::Instance) owner->secondChance = true;
}

void AdsEvents::payBonus() {
    LevelBonusManager* bonus = LevelBonusManager::instance;
    if (!bonus) return;
    // The reward is granted before the scene changes; without a manager neither happens.
    bonus->GetReward(2);
    LoadLevelManager::LoadLevel(engine(), LevelBonusManager::takeNextScene(engine()));
}

// Class-wide values that live for a run (platform/runValue.h): a new engine sets them back to these.
thread_local int LevelCounter::levelsCounted =
    platform::runValue<int>(0, []() -> auto& { return levelsCounted; });
thread_local AdsEvents* AdsEvents::THIS =
    platform::runValue<AdsEvents*>(nullptr, []() -> auto& { return THIS; });
thread_local bool AdsEvents::created = platform::runValue<bool>(false, []() -> auto& { return created; });
