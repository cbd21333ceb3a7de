#pragma once
namespace platform {
class Engine;
class Resources;
} // namespace platform
namespace content {
// The aim dot template.
void registerLauncherTemplates(platform::Resources& resources);
// The launcher of the play scene: cannon and head, the three slots, the swap control, the side
// walls, the aim line with its dots, its limit and the aim point. Needs the camera, the play
// controller and the board builder ("Creator") built before it.
void buildLauncher(platform::Engine& engine);
} // namespace content
