#pragma once
// The play scene's menu windows: pause (with the settings switches), quit confirmation and game
// over, the pause button, and the back key.
#include <functional>

namespace platform {
class Engine;
class Object;
class Button;
}
class AnimationManager;

namespace content {
void buildPlayMenus(platform::Engine& engine);
// A window under "Canvas" in the game's look: a dimmed backdrop, the panel, a ribbon title and its
// controller; hidden until opened. Its buttons reach the controller through onWindowClick.
AnimationManager& menuWindow(platform::Object& canvas, const char* name, const char* title, float height);
void onWindowClick(platform::Button& button, AnimationManager& controller, std::function<void(AnimationManager&)> action);
}
