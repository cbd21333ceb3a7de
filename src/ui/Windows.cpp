/*
 * Knows the game's windows by name, finds the front one on the canvas and brings a window to the
 * front. Both rest on sibling order: the last child is the front one, so top searches backward and
 * showOnTop moves to the end.
 */
#include "ui/Windows.h"

#include "platform/engine.h"

#include <algorithm>
#include <iterator>

namespace windows {

namespace {
// Names must match whole; top passes over an object not listed here.
constexpr std::string_view kWindows[] = {
    "PanelPauseMenu", "PanelQuit",   "MenuSettings", "MenuGameOver",     "MenuPreGameOver", "MenuComplete",
    "GemsShop",       "LiveShop",    "BoostShop",    "BoosterPanel",     "MenuBonus",       "MenuPlay",
    "Info",           "PreTutorial", "Tutorial",     "PreTutorialPanel", "LoadLevelAsync",  "MenuFinished",
    "MenuLevelError", "LevelList",   "DailyReward"};
} // namespace

bool isWindow(std::string_view name) { return std::find(std::begin(kWindows), std::end(kWindows), name) != std::end(kWindows); }

platform::Object* top(const platform::Engine& engine) {
    platform::Object* canvas = engine.find("Canvas");
    if (!canvas) return nullptr;
    const auto& children = canvas->children();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if ((*it)->activeSelf() && isWindow((*it)->name())) return *it;
    return nullptr;
}

void showOnTop(platform::Object& window) {
    // The window is one of the children counted: among 5, the last index is 4.
    if (platform::Object* parent = window.parent()) window.setSiblingIndex(int(parent->children().size()) - 1);
    window.setActive(true);
}

} // namespace windows
