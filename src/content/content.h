#pragma once
// Scene content: the scenes, templates, art and sounds of the game.
namespace platform {
class Engine;
}
namespace content {
// Registers everything the game shows and plays with a new engine: sprites (drawn lazily), sounds,
// templates and the scene builders.
void registerAll(platform::Engine& engine);
} // namespace content
