#pragma once
// The creatures of the play scene: the combo bugs and their perches under "Spiders", the pots at
// the bottom, the rescued creature with its landing points.
namespace platform {
class Engine;
class Resources;
} // namespace platform

namespace content {
void registerCreatures(platform::Resources& resources);
// Builds the perches and pots; the play controller must exist.
void buildCreatures(platform::Engine& engine);
} // namespace content
