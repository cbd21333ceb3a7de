/*
 * Runs one bonus from draw to payout. awake draws the reward, VisibleBonusScene shows its picture,
 * and GetReward marks the level as collected, adds to the boost's stock and ends on the Win
 * status. The stored key ties this to the map: GetReward writes it for currentLevel, and an
 * instance with hideUIWorldMap set reads it to hide marks. currentLevel is shared by the class, so
 * it must be right before a bonus is collected.
 */
#include "play/LevelBonusManager.h"

#include "platform/runValue.h"
#include "play/BoostType.h"
#include "play/GamePlay.h"
#include "platform/engine.h"
#include "platform/store.h"
#include "platform/widget.h"
#include "services/TextManager.h"
#include "ui/LoadLevelManager.h"

namespace {
std::string bonusKey(int level) { return "Bonus_" + std::to_string(level); }
constexpr int kBoostRewards = 4;  // rewards 0..3 are the boosts 1..4
} // namespace

void LevelBonusManager::awake() {
    instance = this;
    if (!hideUIWorldMap) {
        reward = Sprites.empty() ? 0 : engine().random().range(0, int(Sprites.size()));
        if (platform::Object* o = txt_inforBooster.get())
            if (auto* text = o->get<platform::Text>(); text && std::size_t(reward) < inforBooster.size())
                text->text = inforBooster[std::size_t(reward)];
        return;
    }
    for (platform::Object* level : platform::live(levels)) {
        const std::string& name = level->name();
        if (name.rfind("Level_", 0) != 0) continue;
        // The digits start after the six characters of the prefix: "Level_14" gives 14, a multiple
        // of 7. A name without a number gives 0, which the n > 0 test drops.
        const int n = std::atoi(name.c_str() + 6);
        if (n > 0 && n % 7 == 0 && CheckBonusReceived(n))
            if (platform::Object* mark = level->find("BonusStage")) mark->setActive(false);
    }
}

void LevelBonusManager::onDestroy() {
    // Cleared only by its current holder, so a manager that has already replaced this one stays
    // registered.
    if (instance == this) instance = nullptr;
}

bool LevelBonusManager::CheckBonusReceived(int level) const {
    return engine().store().getInt(bonusKey(level), 0) == 1;
}

void LevelBonusManager::SaveBonusReceived(int level) { engine().store().setInt(bonusKey(level), 1); }

void LevelBonusManager::VisibleBonusScene(bool visible) {
    const bool videoReady = GamePlay::rewardedVideoReady && GamePlay::rewardedVideoReady();
    // An unset hook counts as no video. The button is only ever hidden here, not shown again.
    if (!videoReady)
        if (platform::Object* x2 = buttonCollectX2.get()) x2->setActive(false);
    if (platform::Object* scene = bonusScene.get()) scene->setActive(visible);
    if (!visible) return;
    if (platform::Object* o = window.get())
        if (auto* image = o->get<platform::ImageWidget>(); image && std::size_t(reward) < Sprites.size())
            image->sprite = Sprites[std::size_t(reward)];
}

void LevelBonusManager::OnCloseScenePressed() {
    if (platform::Object* scene = bonusScene.get()) scene->setActive(false);
    GamePlay::SetGameStatus(GameState::BonusStageSpecial);
    GetReward(1);
    if (afterCollect) {
        // Moved out and cleared before the call, so it runs once and can set a new afterCollect
        // without losing it.
        const std::function<void()> next = std::move(afterCollect);
        afterCollect = nullptr;
        next();
        return;
    }
    // Through the loading manager, as every way out of a won level: an advert the win earned plays
    // before the level goes.
    LoadLevelManager::LoadLevel(engine(), takeNextScene(engine()));
}

std::string LevelBonusManager::takeNextScene(const platform::Engine& engine) {
    // Read before it is cleared, so one replay request serves one call: the next call gives "map"
    // if that scene exists.
    const bool again = reload;
    reload = false;
    return again || !engine.hasScene("map") ? "game" : "map";
}

void LevelBonusManager::OnGetRewardPressed() {
    // No boost is added here; the stock changes only in GetReward.
    GamePlay::SetGameStatus(GameState::BonusStageSpecial);
    if (showRewardedVideo) showRewardedVideo();
}

void LevelBonusManager::GetReward(int number) {
    SaveBonusReceived(currentLevel);
    if (platform::Object* scene = bonusScene.get()) scene->setActive(false);
    // A reward of 2 with number 2 and a stock of 3 stores 5 of boost 3. A reward outside 0..3 adds
    // no stock, yet the level is still marked and the status still becomes Win.
    if (reward >= 0 && reward < kBoostRewards) {
        const std::string boost(boostTypeName(static_cast<BoostType>(reward + 1)));
        const int stock = engine().store().getInt(boost, 0) + number;
        engine().store().setInt(boost, stock);
        TextManager::write(boost, std::to_string(stock));
    }
    GamePlay::SetGameStatus(GameState::Win);
}

// Class-wide values that live for a run (platform/runValue.h): a new engine sets them back to these.
thread_local LevelBonusManager* LevelBonusManager::instance =
    platform::runValue<LevelBonusManager*>(nullptr, []() -> auto& { return instance; });
// The starting 1 is not a multiple of 7, so CheckStageSpecial is false until a level sets this.
thread_local int LevelBonusManager::currentLevel =
    platform::runValue<int>(1, []() -> auto& { return currentLevel; });
thread_local bool LevelBonusManager::reload =
    platform::runValue<bool>(false, []() -> auto& { return reload; });
thread_local std::function<void()> LevelBonusManager::showRewardedVideo =
    platform::runValue<std::function<void()>>({}, []() -> auto& { return showRewardedVideo; });
