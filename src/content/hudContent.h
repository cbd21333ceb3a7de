#pragma once
namespace platform {
class Engine;
}
namespace content {
// The play scene's interface under "Canvas": the heads-up bar (score, moves, goal, score bar), the
// win window "MenuComplete" and the continue offer "MenuPreGameOver".
void buildPlayInterface(platform::Engine& engine);
} // namespace content
