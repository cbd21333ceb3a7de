/*
 * Puts the picture for the level's mode on the first child when enabled, and hands the status back
 * to Playing on closing.
 */
#include "play/PreTutorial.h"

#include "level/LevelData.h"
#include "play/GamePlay.h"
#include "platform/engine.h"
#include "platform/widget.h"
#include "services/SoundBase.h"

void PreTutorial::onEnable() {
    const auto mode = static_cast<std::size_t>(LevelData::mode);
    // A mode beyond the list leaves the picture already set.
    if (platform::Object* first = object().child(0))
        if (auto* image = first->get<platform::ImageWidget>(); image && mode < pictures.size())
            image->sprite = pictures[mode];
    if (SoundBase::Instance) SoundBase::Instance->PlayOneShotSwish(0);
}

void PreTutorial::Stop() {
    if (SoundBase::Instance) SoundBase::Instance->PlayOneShotSwish(1);
    GamePlay::SetGameStatus(GameState::Playing);
    object().setActive(false);
}
