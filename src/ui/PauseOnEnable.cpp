#include "ui/PauseOnEnable.h"

#include "play/GamePlay.h"

void PauseOnEnable::onEnable() {
    lastState = static_cast<int>(GamePlay::GameStatus());
    GamePlay::SetGameStatus(GameState::Pause);
}

void PauseOnEnable::onDisable() {
    // Leaving the scene hides every window: only a window closed in play gives the status back.
    if (!GamePlay::Instance || object().removing() || GamePlay::Instance->object().removing()) return;
    GamePlay::SetGameStatus(static_cast<GameState>(lastState));
}

void PauseOnEnable::OnPressResume() {
    if (GamePlay::GameStatus() == GameState::Win) {
        if (GamePlay* owner = GamePlay::Instance) owner->ManualActiveWinGame();
        GamePlay::SetGameStatus(GameState::Playing);
        GamePlay::SetGameStatus(GameState::Win);
        return;
    }
    GamePlay::SetGameStatus(GameState::Playing);
}
