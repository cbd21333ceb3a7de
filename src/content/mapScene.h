#pragma once
// The scene "map": the level map with its themed screens, level buttons and character, the map's
// top bar, the level-start window, the level list and the loading panel.
namespace platform {
class Engine;
}
namespace content {
void registerMapScene(platform::Engine& engine);
}
