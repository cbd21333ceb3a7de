#pragma once
// The player's profile: lives, gems and boost stocks, all kept in the store, and the start of a
// level chosen on the map. One profile lives in each scene; class-wide fields carry the lives
// timer, the time of leaving and the chosen level from one scene to the next.
//
// Lives and gems have no copy in memory: every read goes to the store and every change reaches it
// at once, so a crash never loses a purchase. Callers check balances before spending: SpendGems
// and SpendBoost do not.
#include "level/LevelData.h"
#include "play/BoostType.h"
#include "platform/behaviour.h"
#include "platform/event.h"

#include <string>
#include <vector>

// What the level map tells the profile when a level is chosen.
struct LevelReachedEventArgs {
    int Number = 0;
};

class StarWindowPlayShow;

class InitScript final : public platform::Behaviour {
public:
    static thread_local InitScript* Instance;
    static thread_local int CapOfLife;
    static thread_local float RestLifeTimer;
    static thread_local std::string DateOfExit;
    static thread_local std::string timeForReps;
    static thread_local int openLevel;
    static thread_local bool FirstTime;
    // Gems a new player starts with, on top of whatever the store held.
    static constexpr int kFirstLaunchGems = 50;

    // Copies of the stored stocks, refreshed by ReloadBoosts. FireBallBoost is the bomb's stock.
    int FiveBallsBoost = 0, ColorBallBoost = 0, FireBallBoost = 0, ThunderHBoost = 0, ThunderVBoost = 0;
    // A boost bubble waits in the launcher; the launch clears it.
    bool BoostActivated = false;
    BoostType ActiveBoost = BoostType::None;
    // Scene settings: the goal of each level by number (entry 0 unused), and the level-start
    // window's star display; both may be empty.
    std::vector<Target> targets;
    Target currentTarget = Target::Top;
    platform::Ref<StarWindowPlayShow> starWindowPlayShow;
    // Windows that, while shown, keep a level click from opening the level-start window.
    std::vector<platform::Ref<platform::Object>> blockingWindows;

    // The stored lives and gems (reads and writes go straight to the store, without a flush).
    int Lifes() const;
    void setLifes(int value);
    int Gems() const;
    void setGems(int value);

    void AddGems(int count);
    void SpendGems(int count);
    void AddLife(int count);
    void SpendLife(int count);
    // Spends the life a level start or retry costs (nothing with no life left).
    void SpendLifeOnLevel();
    // A won or quit level gives back the life it cost, if it cost one: a level opened from the
    // command line, or replayed from the win window once its life came back, took none.
    void GiveLevelLifeBack();
    // This run's own mark (in memory, never in the file) that the level being played cost a life;
    // the map, where every level starts, clears it.
    static constexpr const char* kLevelTookLife = "LevelTookLife";
    void RestoreLifes();
    void BuyLifes();
    void ReloadBoosts();
    // Replaces the stock with `count` (purchases are offered only at an empty stock).
    void BuyBoost(BoostType boostType, int count, int price);
    // Takes one of the boost into the level: the launcher's bubble becomes that boost (five more
    // moves for FiveBallsBoost). A boost already waiting in the launcher goes back to its stock.
    void SpendBoost(BoostType boostType);
    // Adds `count` to the stock (a gift: no gems spent).
    void GiveBoost(BoostType boostType, int count);
    int stock(BoostType boostType) const;

    // A level chosen on the map: stores it and opens the level-start window "MenuPlay"; ignored
    // while a blocking window or "MenuPlay" itself is shown.
    void OnLevelClicked(platform::Object* sender, const LevelReachedEventArgs& args);
    bool WindowPlayCanOpen() const;

private:
    void awake() override;
    void onStart() override;
    void onDisable() override;
    void onDestroy() override;
    void onApplicationPause(bool paused) override;
    void showStock(BoostType boostType, int value);
    std::string now() const;

    platform::Connection m_launched;
    platform::Connection m_levelSelected;
};
