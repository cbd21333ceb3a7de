#pragma once
// The economy's scene content: the advert hook with its rules, the play screen's boost buttons
// and booster panel, the map's lives countdown and the daily reward.
namespace platform {
class Engine;
class Object;
}
namespace content {
// The advert hook of the run, with the game settings' interstitial rules (both scenes).
void buildAdverts(platform::Engine& engine);
// The booster panel and the five boost buttons of the play screen.
void buildBoosters(platform::Object& canvas);
// On the map: the lives countdown under the lives of the top bar (and the life shop's copy of it),
// the daily reward's button and window.
void buildMapEconomy(platform::Object& canvas, platform::Object& topBar);

// Gems for one gem-shop video.
inline constexpr int kRewardedGems = 10;
// The gems of the nine days of the daily reward.
inline constexpr int kDailyGems[] = {5, 5, 10, 10, 15, 15, 20, 25, 40};
} // namespace content
