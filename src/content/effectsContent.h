#pragma once
// Templates of the play effects: boost marks carried by launcher bubbles, bursts of popped
// bubbles and broken chains, and the extra-move pickup.
namespace platform {
class Resources;
}

namespace content {
void registerEffects(platform::Resources& resources);
}
