#pragma once
// The play scene's menu windows: pause (with the settings switches), quit confirmation and game
// over, the pause button, and the back key; and the pieces every window is made of.
#include "platform/engine.h"
#include "platform/widget.h"

#include <functional>

class AnimationManager;

namespace content {
void buildPlayMenus(platform::Engine& engine);
// The question Escape opens on the map: "Leave the game?" (Leave / Stay).
void buildLeaveGame(platform::Object& canvas);

// A hidden window under "Canvas" with its backdrop, panel, ribbon title and controller.
AnimationManager& window(platform::Object& canvas, const char* name, const char* title, float height);
void onClick(platform::Button& button, AnimationManager& controller, std::function<void(AnimationManager&)> action);
// A heart or gem with the player's live count ("Lifes", "Gems") beside it.
void counter(platform::Object& parent, const char* name, const char* icon, float x, float y);
// A round switch whose first child is its "off" mark, with a caption under it.
void settingSwitch(platform::Object& parent, AnimationManager& controller, const char* name, const char* icon,
                   const char* caption, float x, float y, void (AnimationManager::*toggle)(platform::Object&));
} // namespace content
