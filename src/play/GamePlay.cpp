#include "play/GamePlay.h"

void GamePlay::awake() { Instance = this; }

void GamePlay::onDestroy() {
    if (Instance == this) Instance = nullptr;
}

void GamePlay::SetGameStatus(GameState value) {
    if (Instance) Instance->change(value);
}

void GamePlay::change(GameState value) {
    if (value == gameStatus) {
        // Closing another window while the grace period runs starts one more; the first keeps going.
        if (value == GameState::WaitAfterClose) start(gracePeriod());
        return;
    }
    switch (value) {
    case GameState::GameOver:
        stopRoutines();
        break;
    case GameState::Win:
        stopRoutines();
        break;
    case GameState::WaitAfterClose:
        start(gracePeriod());
        break;
    case GameState::Tutorial:
        if (gameStatus != GameState::Playing) value = GameState::Playing;
        break;
    default:
        break;
    }
    gameStatus = value;
}

platform::Routine GamePlay::gracePeriod() {
    co_await platform::wait(0.5);
    SetGameStatus(GameState::Playing);
}
