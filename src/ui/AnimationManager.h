#pragma once
// The window controller: one on each window under "Canvas". What its actions do depends on the
// window's name (see AnimationManager.cpp); the window's buttons call them.
#include "play/BoostType.h"
#include "platform/behaviour.h"
#include "platform/widget.h"

#include <functional>
#include <string>

class AnimationManager final : public platform::Behaviour {
public:
    static thread_local AnimationManager* instance;
    // Levels started from the level-start window since the rating window last showed.
    static thread_local int countRateUs;
    // The leave-level question's note, by whether the level took a life to start.
    static constexpr const char* kQuitGivesLifeBack = "Your life for this level\ncomes back to you.";
    static constexpr const char* kQuitTookNoLife = "This level took no life,\nso none comes back.";

    bool PlayOnEnable = true;  // the swish when the window opens
    bool secondChance = false;

    static constexpr int kContinueGems = 8;
    static constexpr int kContinueMoves = 5;
    static constexpr int kVideoContinueMoves = 12;

    // By window name: continue for gems ("MenuPreGameOver"), start or retry a level ("MenuPlay",
    // "MenuGameOver"), open the map ("PlayMain").
    void Play();
    // Retries the level from the pause window: it costs a life, as starting it did.
    void Restart();
    void CloseMenu(bool useSound);
    void Next();
    void BuyMoreBall();
    void GoOnFailed();
    void ShowGameOver();
    void BuyGems();
    void BuyLifeShop();
    // The life shop's buy button: its price is the number on the button's child "Price".
    void BuyLife(platform::Object& button);
    // Opens the single-boost shop for a boost; buys one there (or opens the gem shop when short).
    void OpenBoostShop(BoostType boostType);
    void BuyBoost(BoostType boostType, int price);
    // The play screen's older boost buttons (the bomb's is FireBallBoost): during play only, one
    // boost from the stock, or the single-boost shop when it is empty.
    void FiveBallsBoost();
    void ColorBallBoost();
    void FireBallBoost();
    // The win window's buttons: "map" or "game", through the bonus stage after every seventh level.
    void OnCompleteScenePressed(const std::string& scene);
    void Info();
    // The rewarded-video buttons: the purpose by window name (the advert hook pays it when the
    // video has been watched); the shops close, the offer stays.
    void ShowAds();
    // Once per window: a second video for a last few moves.
    void OnSecondChancePressed();
    void ShowSettings(platform::Object& panel);
    // The sound, music and symbol switches; `marker` is the switch's "off" mark.
    void SoundOff(platform::Object& marker);
    void MusicOff(platform::Object& marker);
    void SymbolsOff(platform::Object& marker);
    // In a level: the life comes back and the player goes to the map. Elsewhere: leaves the game.
    void Quit();
    void ReturnMap();
    // The map again, loaded in the background without the loading window.
    void OnReturnMainMenu();
    // Straight into the level stored as "OpenLevel", without the loading window.
    void L();
    // The tutorial's button: play goes on.
    void PlayTutorial();
    // A level picked from the level list: the map does not open a level-start window by itself.
    void OnQuickLevelPress();
    void PlaySoundButton();
    // Opens another window on top of this one (the quit confirmation over the pause window).
    void Open(const char* windowName);
    // The window's opening animation has ended.
    void OnFinished();

    // The win window's stars come one by one, this far apart, each with its sound this late.
    static constexpr double kStarInterval = 0.5;

    // Loads the level map through the loading manager.
    static void LoadMap(platform::Engine& engine);

private:
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    platform::Routine followLoad();
    platform::Routine showStars(int stars);
    void useBoost(BoostType boostType);
    void retry(bool fromLevelStart);
    platform::Object* window(const char* name) const;
};
