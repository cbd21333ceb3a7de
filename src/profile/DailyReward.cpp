#include "profile/DailyReward.h"

#include "platform/runValue.h"
#include "map/AutoOpenWindowPlay.h"
#include "map/LevelsMap.h"
#include "platform/adverts.h"
#include "platform/clock.h"
#include "platform/engine.h"
#include "platform/render.h"
#include "platform/store.h"
#include "platform/widget.h"
#include "profile/AdsEvents.h"
#include "profile/InitScript.h"
#include "services/Notice.h"
#include "services/SoundBase.h"
#include "services/Windows.h"

#include <cstdio>

namespace {
constexpr int kDays = 9;
constexpr int kCoinsSound = 17;  // the cycle starts again after its ninth day
constexpr float kCardGrow = 0.2f, kCardPause = 0.1f, kButtonGrow = 0.2f;
constexpr float kCloseAfter = 0.5f, kLevelStartAfter = 0.4f;
// The cards and buttons open at this size and grow to their own: the window's first frame shows
// all of it.
constexpr float kOpeningScale = 0.7f;
// The "TimeNextDay" of the day whose window last opened by itself.
constexpr const char* kOpenedForKey = "DailyOpenedFor";

void setText(const platform::Ref<platform::Object>& o, const std::string& value) {
    if (platform::Object* obj = o.get())
        if (auto* t = obj->get<platform::Text>()) t->text = value;
}

void setSprite(const platform::Ref<platform::Object>& o, const std::vector<std::string>& looks, int index) {
    platform::Object* obj = o.get();
    if (!obj || index < 0 || std::size_t(index) >= looks.size()) return;
    if (auto* image = obj->get<platform::ImageWidget>()) image->sprite = looks[std::size_t(index)];
}

void setShown(const platform::Ref<platform::Object>& o, bool shown) {
    if (platform::Object* obj = o.get()) obj->setActive(shown);
}

platform::TweenOptions grow(platform::Ease ease) {
    platform::TweenOptions o;
    o.ease = ease;
    o.local = true;
    return o;
}

std::string clockText(std::int64_t seconds) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                  static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
    return buf;
}
} // namespace

// ---- the reward ----------------------------------------------------------------------------------

platform::DateTime DailyReward::now() const { return const_cast<DailyReward*>(this)->engine().clock().now(); }

void DailyReward::awake() {
    platform::Store& store = engine().store();
    currentLevel = store.getInt("OpenLevel");
    setShown(buttonDailyBonus, true);
    instance = this;
    for (std::size_t i = 0; i < dailyDetails.size() && i < dailyDatas.size(); ++i)
        if (DailyDetail* card = dailyDetails[i].get()) card->Fill(dailyDatas[i]);
    dayReward = prevDayReward = store.getInt("DayReward");
    pressCollect = store.getInt("GetReward") == 1;
    pressCollectDouble = store.getInt("GetRewardDouble") == 1;
    showButtons(pressCollect || pressCollectDouble ? 1 : 0, pressCollectDouble ? 1 : 0);
    // The days before today were collected: the index moves on only after a collection.
    for (int i = 0; i < int(dailyDetails.size()); ++i)
        if (DailyDetail* card = dailyDetails[std::size_t(i)].get()) {
            card->SetHighlight(false);
            const bool collected = i < dayReward || (i == dayReward && (pressCollect || pressCollectDouble));
            if (collected) card->SetBoardReceived(1, true);
        }
    starLevel3 = store.getInt("Level3Stars");
    if (!unlocked()) {
        showButtons(1, 1);
        return;
    }
    if (!pressCollect && !pressCollectDouble) highlightToday();
    if (store.getInt("FirstLoginApp") != 0) {
        Reward();
        openOnANewDay();
        return;
    }
    // The first visit after the third level's star: the first day is on offer at once, and the
    // window opens in place of the level-start window.
    store.setInt("FirstLoginApp", 1);
    openWindowPlay = true;
    const std::string at = now().toText();
    store.setString("TimeGetReward", at);
    store.setString("TimeNextDay", at);
    dayReward = prevDayReward = 0;
    store.setInt("DayReward", 0);
    store.setString(kOpenedForKey, at);
    store.flush();
    if (auto* opener = engine().findFirst<AutoOpenWindowPlay>(true)) opener->PreventAutoOpen();
    OpenDailyBonus();
}

// The first map visit after a new day's reward came due opens the window by itself, once for that
// day: in place of the level-start window, which follows when it closes.
void DailyReward::openOnANewDay() {
    if (pressCollect || pressCollectDouble) return;
    platform::Store& store = engine().store();
    std::int64_t left = 0;
    if (!secondsToNextDay(left) || left > 0) return;
    const std::string due = store.getString("TimeNextDay");
    if (store.getString(kOpenedForKey) == due) return;
    store.setString(kOpenedForKey, due);
    store.flush();
    openWindowPlay = true;
    if (auto* opener = engine().findFirst<AutoOpenWindowPlay>(true)) opener->PreventAutoOpen();
    OpenDailyBonus();
}

void DailyReward::onDestroy() {
    if (instance == this) instance = nullptr;
}

int DailyReward::GetReward() const {
    if (dayReward < 0 || std::size_t(dayReward) >= dailyDatas.size()) return 0;
    const int reward = dailyDatas[std::size_t(dayReward)].reward;
    const_cast<DailyReward*>(this)->engine().log("Reward " + std::to_string(reward));
    return reward;
}

bool DailyReward::secondsToNextDay(std::int64_t& seconds) const {
    const std::optional<platform::DateTime> next =
        platform::DateTime::fromText(const_cast<DailyReward*>(this)->engine().store().getString("TimeNextDay"));
    if (!next) return false;
    seconds = next->secondsSince(now());
    return true;
}

void DailyReward::update() {
    if (!unlocked()) {
        setText(txtUpdateTime, "WIN LEVEL 3 TO UNLOCK");
        setShown(badge, false);
        showButtons(1, 1);
        return;
    }
    std::int64_t left = 0;
    // No readable next day: nothing is known to be on offer.
    const bool known = secondsToNextDay(left);
    if (!known || left < 0) left = 0;
    setShown(badge, known && left == 0 && !pressCollect && !pressCollectDouble);
    // Whole hours, not hours of the day: after a clock set back the wait can be longer than a day.
    const std::string shown = clockText(left);
    // A countdown at zero reads as "wait": a reward on offer says so instead.
    const bool ready = known && left == 0 && !pressCollect && !pressCollectDouble;
    setText(txtUpdateTime, ready ? " DAILY BONUS READY! " : " DAILY BONUS IN " + shown + " ");
    setText(txtRemainTimeInMenu, ready ? "READY" : left > 0 ? shown + " " : "00:00:00");
    // The countdown moves on with the clock's seconds, and a day comes due on one of them.
    if (left > 0) {
        const double next = engine().time().time() + engine().clock().toNextSecond();
        for (const platform::Ref<platform::Object>& text : {txtUpdateTime, txtRemainTimeInMenu})
            if (platform::Object* o = text.get()) engine().wakeAt(*o, next);
    }
    Reward();
}

void DailyReward::Reward() {
    std::int64_t left = 0;
    if (!secondsToNextDay(left) || left > 0) return;
    if (!pressCollect && !pressCollectDouble) return;
    platform::Store& store = engine().store();
    const int days = dailyDatas.empty() ? kDays : int(dailyDatas.size());
    dayReward = dayReward + 1 >= days ? 0 : dayReward + 1;
    store.setInt("DayReward", dayReward);
    if (dayReward == 0)
        for (DailyDetail* card : platform::live(dailyDetails)) card->SetBoardReceived(0, false);
    prevDayReward = dayReward;
    pressCollect = pressCollectDouble = false;
    store.setInt("GetReward", 0);
    store.setInt("GetRewardDouble", 0);
    store.flush();
    showButtons(0, 0);
    highlightToday();
}

void DailyReward::OnDailyRewardPressed() {
    if (pressCollect || pressCollectDouble || !unlocked()) return;
    const int gems = GetReward();
    if (InitScript* profile = InitScript::Instance) profile->AddGems(gems);
    if (SoundBase::Instance) SoundBase::Instance->PlayOneShotSound(kCoinsSound);
    Notice::show(engine(), "Collected " + std::to_string(gems) + " gems");
    OffDailyScene();
    CompleteEarnReward(false);
    pressCollect = true;
}

void DailyReward::OnDailyDoubleRewardPressed() {
    if (pressCollectDouble || !unlocked()) return;
    AdsEvents::Request(RewardedAdsType::GetDailyBonus);
}

void DailyReward::PayDoubleVideo() {
    if (pressCollectDouble || !unlocked()) return;
    if (InitScript* profile = InitScript::Instance) profile->AddGems(GetReward() * (pressCollect ? 1 : 2));
    OffDailyScene();
    CompleteEarnReward(true);
}

void DailyReward::CompleteEarnReward(bool earnDouble) {
    platform::Store& store = engine().store();
    const int days = dailyDatas.empty() ? kDays : int(dailyDatas.size());
    // The next day is counted from the day's first collection: the doubling video after a normal
    // collection does not push it back.
    if (!pressCollect && !pressCollectDouble) {
        if (dayReward >= days) dayReward = 0;
        store.setString("TimeNextDay", now().addDays(addTimeNextDay).toText());
    }
    if (earnDouble) {
        pressCollectDouble = true;
        showButtons(1, 1);
        store.setInt("GetRewardDouble", 1);
    } else {
        showButtons(1, pressCollectDouble ? 1 : 0);
        store.setInt("GetReward", 1);
    }
    store.flush();
}

void DailyReward::OffDailyScene() {
    if (prevDayReward >= 0 && std::size_t(prevDayReward) < dailyDetails.size())
        if (DailyDetail* card = dailyDetails[std::size_t(prevDayReward)].get()) {
            card->SetBoardReceived(1, true);
            card->SetHighlight(false);
        }
    if (platform::Object* gold = effect_gold.get()) {
        gold->setActive(true);
        if (auto* particles = gold->get<platform::ParticleBurst>()) particles->play();
    }
}

void DailyReward::OpenDailyBonus() {
    platform::Object* window = dailyScene.get();
    if (!window) return;
    if (SoundBase::Instance) SoundBase::Instance->PlayOneShotSound(0);
    windows::showOnTop(*window);
    if (auto* animator = window->get<platform::Animator>()) animator->setTrigger("Open");
    stopRoutines();
    start(EffectOpenDailyDetail());
}

platform::Routine DailyReward::EffectOpenDailyDetail() {
    for (DailyDetail* card : platform::live(dailyDetails)) card->object().setLocalScale(kOpeningScale);
    for (platform::Object* b : {btnCollect.get(), btnCollectDouble.get()})
        if (b) b->setLocalScale(kOpeningScale);
    // The doubling video is offered when either service has one; the request goes to the network.
    const platform::Adverts& ads = engine().adverts();
    const bool video = ads.rewardedVideoReady(platform::Adverts::Service::MobileNetwork) ||
                       ads.rewardedVideoReady(platform::Adverts::Service::VideoService);
    if (platform::Object* collect = btnCollect.get()) {
        const platform::Vec3 p = collect->localPosition();
        collect->setLocalPosition({video ? collectXWithVideo : collectXAlone, p.y, p.z});
    }
    setShown(btnCollectDouble, video);
    int grown = 0;
    const std::size_t cards = dailyDetails.size();
    for (std::size_t i = 0; i < cards; ++i) {
        if (DailyDetail* card = dailyDetails[i].get())
            engine().tweens().scale(card->object(), {1, 1, 1}, kCardGrow, grow(platform::Ease::OutBack));
        co_await platform::wait(kCardGrow);
        ++grown;
        if (grown % 3 == 0 || i + 1 == cards) co_await platform::wait(kCardPause);
    }
    co_await platform::wait(kCardPause);
    for (platform::Object* b : {btnCollect.get(), btnCollectDouble.get()})
        if (b) engine().tweens().scale(*b, {1, 1, 1}, kButtonGrow, grow(platform::Ease::Linear));
}

void DailyReward::OnClosePressed() {
    if (platform::Object* window = dailyScene.get())
        if (auto* animator = window->get<platform::Animator>()) animator->setTrigger("Close");
    stopRoutines();
    start(closing());
}

platform::Routine DailyReward::closing() {
    co_await platform::wait(kCloseAfter);
    // Grown again by the opening routine.
    for (DailyDetail* card : platform::live(dailyDetails)) card->object().setLocalScale(0);
    for (platform::Object* b : {btnCollect.get(), btnCollectDouble.get()})
        if (b) b->setLocalScale(0);
    setShown(dailyScene, false);
    if (!openWindowPlay) co_return;
    openWindowPlay = false;
    co_await platform::wait(kLevelStartAfter);
    // The map's current level: the newest one open, where the character stands.
    if (auto* opener = engine().findFirst<AutoOpenWindowPlay>(true)) {
        if (LevelsMap* map = LevelsMap::_instance) opener->currentLevel = map->LastUnlockedLevel();
        opener->ManualOpenWindowPlay();
    }
}

void DailyReward::showButtons(int collectLook, int doubleLook) {
    setSprite(btnCollect, buttonCollect, collectLook);
    setSprite(btnCollectDouble, buttonCollectDouble, doubleLook);
}

void DailyReward::highlightToday() {
    for (int i = 0; i < int(dailyDetails.size()); ++i)
        if (DailyDetail* card = dailyDetails[std::size_t(i)].get()) card->SetHighlight(i == dayReward);
}

// Class-wide values that live for a run (platform/runValue.h): a new engine sets them back to these.
thread_local DailyReward* DailyReward::instance =
    platform::runValue<DailyReward*>(nullptr, []() -> auto& { return instance; });
