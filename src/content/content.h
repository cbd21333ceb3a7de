#pragma once
// Scene content: the scenes, templates, art and sounds of the game.
namespace platform {
class Engine;
}
namespace content {
// Registers everything the game shows and plays with a new engine: sprites (drawn lazily), sounds,
// templates and the scene builders.
// Tools that play thousands of games without ever playing a sound leave the sounds out; a game
// with no sound device keeps each sound's length alone (`soundSamples` off), made at once.
void registerAll(platform::Engine& engine, bool withSounds = true, bool soundSamples = true);
} // namespace content
