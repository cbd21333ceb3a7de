/*
 * Turns a press into a booster request, but only while the status is Playing; otherwise it stays
 * silent.
 */
#include "profile/BoosterButton.h"

#include "play/GamePlay.h"
#include "profile/BoosterPanel.h"
#include "services/SoundBase.h"

void BoosterButton::OnPressed() {
    if (GamePlay::GameStatus() != GameState::Playing) return;
    if (SoundBase::Instance) SoundBase::Instance->PlayOneShotSound(0);
    if (BoosterPanel* panel = boosterPanel.get()) panel->ShowBooster(boostType);
}
