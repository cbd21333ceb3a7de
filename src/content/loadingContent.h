#pragma once
// The loading panel every scene changes scene behind.
namespace platform {
class Engine;
class Object;
}
class LoadLevelManager;

namespace content {
// The panel under "Canvas" with its progress bar, and the scene's loading manager.
LoadLevelManager& buildLoading(platform::Object& canvas);
// How many levels ship: level files numbered from 1 without a gap.
int shippedLevelCount(platform::Engine& engine);
} // namespace content
