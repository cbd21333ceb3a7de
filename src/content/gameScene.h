#pragma once
namespace platform {
class Engine;
}
namespace content {
// Registers the play scene "game" and the templates it uses.
void registerGameScene(platform::Engine& engine);
} // namespace content
