#pragma once
// The window controller: one on each window under "Canvas". What its actions do depends on the
// window's name (see AnimationManager.cpp); the window's buttons call them.
#include "platform/behaviour.h"

class AnimationManager final : public platform::Behaviour {
public:
    static inline AnimationManager* instance = nullptr;
    // Levels started from the level-start window since the rating window last showed.
    static inline int countRateUs = 0;
    static inline bool reload = false;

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
    void ShowSettings(platform::Object& panel);
    // The sound, music and symbol switches; `marker` is the switch's "off" mark.
    void SoundOff(platform::Object& marker);
    void MusicOff(platform::Object& marker);
    void SymbolsOff(platform::Object& marker);
    // In a level: the life comes back and the player goes to the map. Elsewhere: leaves the game.
    void Quit();
    void ReturnMap();
    void PlaySoundButton();
    // Opens another window on top of this one (the quit confirmation over the pause window).
    void Open(const char* windowName);
    // The window's opening animation has ended.
    void OnFinished();

    // Loads the level map through the loading manager.
    static void LoadMap(platform::Engine& engine);

private:
    void awake() override;
    void onEnable() override;
    void onDestroy() override;
    void retry(bool fromLevelStart);
    platform::Object* window(const char* name) const;
};

// The pause window's status keeper: shown, the game pauses; hidden, it goes back to what it was.
class PauseOnEnable final : public platform::Behaviour {
public:
    int lastState = 0;  // a GameState
    void OnPressResume();

private:
    void onEnable() override;
    void onDisable() override;
};

// The settings switches' look: the first child (the "off" mark) shows while the setting named
// by the object ("SoundOff", "MusicOff", "SymbolsOff") is off.
class AudioSettingsUI final : public platform::Behaviour {
private:
    void onEnable() override;
};

// Escape and the phone's back key in a scene: the window on top closes first; with none shown
// the pause window opens during play.
class BackKey final : public platform::Behaviour {
public:
    void Back();
    // The pause button: the pause window, during play with no other window shown.
    void OpenPause();

private:
    void onEnable() override;
    void onDisable() override;
};

// The scene's music ("Music"): starts with the scene at the stored volume and loops.
class BackgroundMusic final : public platform::Behaviour {
private:
    void onStart() override;
};
