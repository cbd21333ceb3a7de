#pragma once
// The game's windows under "Canvas", by name, and which of them the player is looking at.
#include <string_view>

namespace platform {
class Engine;
class Object;
}

namespace windows {
// Whether a child of "Canvas" with this name is a window (rather than the HUD or a banner).
bool isWindow(std::string_view name);
// The shown window drawn on top of the others, or nullptr when none is shown.
platform::Object* top(const platform::Engine& engine);
// Shows a window drawn over every other child of "Canvas".
void showOnTop(platform::Object& window);
} // namespace windows
