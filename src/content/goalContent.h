#pragma once
// The goal's place in the play scene: the goal icon, the goal and tutorial windows, the praise
// banner, the bonus window, the score bar's star marks, the win window's stars and the thunder
// sweep. Built after the play interface, whose canvas and windows it adds to.
namespace platform {
class Engine;
}

namespace content {
void buildGoalContent(platform::Engine& engine);
}
