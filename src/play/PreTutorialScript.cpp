/*
 * Switches on the one explanation that fits the level's mode, switches off its siblings, and sets
 * the status to Playing from a short routine.
 */
#include "play/PreTutorialScript.h"

#include "level/LevelData.h"
#include "play/GamePlay.h"
#include "platform/engine.h"

namespace {
constexpr double kBeforePlay = 0.02;
}

void PreTutorialScript::onEnable() {
    // Rounded and Animals levels share the creature explanation; "Rounded" stays hidden.
    const char* shown = "Vertical";
    if (LevelData::mode == ModeGame::Rounded || LevelData::mode == ModeGame::Animals) shown = "Animals";
    else if (LevelData::mode == ModeGame::Key) shown = "Key";
    // Every panel is set explicitly, so whatever the scene left active is corrected; modes without
    // a case of their own show "Vertical".
    for (const char* name : {"Vertical", "Animals", "Key", "Rounded"})
        if (platform::Object* part = object().find(name)) part->setActive(std::string_view(name) == shown);
    start(letPlay());
}

platform::Routine PreTutorialScript::letPlay() {
    co_await platform::wait(kBeforePlay);
    GamePlay::SetGameStatus(GameState::Playing);
}
