#pragma once
// Templates of the play effects: boost marks carried by launcher bubbles, bursts of popped
// bubbles and broken chains, and the extra-move pickup.
namespace platform {
class Engine;
class Resources;
} // namespace platform

namespace content {
void registerEffects(platform::Resources& resources);
// The effect pool and the rain of the play scene; the play controller must exist.
void buildEffects(platform::Engine& engine);
} // namespace content
