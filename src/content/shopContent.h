#pragma once
// The shops ("GemsShop", "LiveShop", "BoostShop") and the loading window "LoadLevelAsync", shown
// in both scenes; and the map's windows (its gem and life shops, "Info", "MenuSettings", the rating
// request).
namespace platform {
class Object;
}
namespace content {
void buildShops(platform::Object& canvas);
void buildLoadingWindow(platform::Object& canvas);
// "Canvas/Notice": the short line that answers a tap no window answers (built with the shops).
void buildNotice(platform::Object& canvas);
void buildMapWindows(platform::Object& canvas);
// The price of one life in the life shop, in gems.
inline constexpr int kLifePrice = 12;
} // namespace content
