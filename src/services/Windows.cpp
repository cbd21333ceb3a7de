/*
 * Finds and raises windows by relying on sibling order under "Canvas", where a later child is
 * drawn over earlier ones. top searches that order from the end, and showOnTop moves a window to
 * the end, so a listed window just shown is the one top then finds.
 */
#include "services/Windows.h"

#include "platform/engine.h"

#include <algorithm>
#include <iterator>

namespace windows {

namespace {
// A new window must be listed here by its exact object name, or top passes over it.
constexpr std::string_view kWindows[] = {
    "PanelPauseMenu", "PanelQuit",   "MenuSettings", "MenuGameOver",     "MenuPreGameOver", "MenuComplete",
    "GemsShop",       "LiveShop",    "BoostShop",    "BoosterPanel",     "MenuBonus",       "MenuPlay",
    "Info",           "PreTutorial", "Tutorial",     "PreTutorialPanel", "LoadLevelAsync",  "MenuFinished",
    "MenuLevelError", "LevelList",   "RatePanel",     "DailyReward",      "PanelRestart",    "PanelLeaveGame"};
} // namespace

bool isWindow(std::string_view name) { return std::find(std::begin(kWindows), std::end(kWindows), name) != std::end(kWindows); }

platform::Object* top(const platform::Engine& engine) {
    // Asked every frame: the canvas is a root, found without a walk through the whole scene.
    platform::Object* canvas = nullptr;
    for (platform::Object* root : engine.roots())
        if (root->activeSelf() && root->name() == "Canvas") {
            // The first active root of that name is used; later ones are not looked at.
            canvas = root;
            break;
        }
    if (!canvas) return nullptr;
    const auto& children = canvas->children();
    // Backwards, so the first match is the uppermost; inactive children are skipped whatever their
    // name.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        platform::Object* child = *it;
        if (!child->activeSelf()) continue;
        if (isWindow(child->name())) return child;
        // The rating request holds its panel as its first child.
        if (child->name() != "RateUs") continue;
        for (platform::Object* inner : child->children())
            if (inner->activeSelf() && isWindow(inner->name())) return inner;
    }
    return nullptr;
}

void showOnTop(platform::Object& window) {
    // The window already counts among its parent's children, so the last index is size - 1: 4 of
    // 5. A window without a parent is only activated.
    if (platform::Object* parent = window.parent()) window.setSiblingIndex(int(parent->children().size()) - 1);
    window.setActive(true);
}

} // namespace windows
