#pragma once
// The game status and its owner: what the play scene is doing (accepting shots, paused, showing a
// window, winning, losing) and the timed sequences that follow a change.
#include "platform/behaviour.h"
#include "platform/event.h"

#include <functional>

enum class GameState : int {
    Playing = 0,
    Highscore = 1,
    GameOver = 2,
    Pause = 3,
    Win = 4,
    WaitForPopup = 5,
    WaitAfterClose = 6,
    BlockedGame = 7,
    Tutorial = 8,
    WaitForTarget2 = 9,
    ShowAdAfterWin = 10,
    BonusStageSpecial = 11,
};

class GamePlay final : public platform::Behaviour {
public:
    static thread_local GamePlay* Instance;

    bool secondChance = false;
    GameState gameStatus = GameState::Playing;
    bool winStarted = false;
    platform::Event<> onWinBegin;
    platform::Event<> onLose;
    platform::Event<> onWinEnd;

    // The status of the current owner; Playing when there is none (outside the play scene).
    static GameState GameStatus() { return Instance ? Instance->gameStatus : GameState::Playing; }
    // Applies the change rules of the status (see GamePlay.cpp).
    static void SetGameStatus(GameState value);
    // Shots and board checks run in these states.
    static bool acceptsShots() {
        GameState s = GameStatus();
        return s == GameState::Playing || s == GameState::WaitForTarget2;
    }
    void ManualActiveWinGame() { winStarted = false; }

    // Hooks of other parts: the advert hook sees every real change before it is stored; the profile
    // gives a life back at a win; the advert services say whether a rewarded video is ready.
    static thread_local std::function<void(GameState)> statusHook;
    static thread_local std::function<void()> onLifeBack;
    static thread_local std::function<bool()> rewardedVideoReady;

private:
    void awake() override;
    void onDestroy() override;
    void change(GameState value);
    platform::Routine gracePeriod();
    platform::Routine WinAction();
    platform::Routine LoseAction();
};
