#pragma once
// The play scene's menu windows: pause (with the settings switches), quit confirmation and game
// over, the pause button, and the back key.
namespace platform {
class Engine;
}
namespace content {
void buildPlayMenus(platform::Engine& engine);
}
