/*
 * Puts the mode's sprite on whichever renderer the object carries, world sprite or UI image; a
 * mode beyond the list changes nothing.
 */
#include "play/TargetSpriteSolver.h"

#include "level/LevelData.h"
#include "platform/render.h"
#include "platform/widget.h"

void TargetSpriteSolver::onStart() {
    const auto mode = static_cast<std::size_t>(LevelData::mode);
    if (mode >= sprites.size()) return;
    if (auto* sprite = object().get<platform::SpriteRenderer>()) sprite->sprite = sprites[mode];
    if (auto* image = object().get<platform::ImageWidget>()) image->sprite = sprites[mode];
}
