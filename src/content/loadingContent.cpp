/*
 * Builds the panel that covers the canvas during a scene change and gives its parts to a
 * LoadLevelManager, which sits on an object of its own outside the canvas. Nothing here hides the
 * panel or moves the bar. A second function counts the level files by trying them in turn.
 */
#include "content/loadingContent.h"

#include "content/widgets.h"
#include "platform/engine.h"
#include "platform/widget.h"
#include "ui/LoadLevelManager.h"

#include <string>

namespace content {

using platform::Color;
using platform::Object;

namespace {
constexpr int kMostLevels = 9999;
} // namespace

LoadLevelManager& buildLoading(Object& canvas) {
    Object& panel = ui::group(canvas, "LoadingPanel", {{0.5f, 0.5f}, {0, 0}, {540, 960}});
    ui::image(panel, "Shade", "", {{0.5f, 0.5f}, {0, 0}, {4000, 4000}}, Color::hex(0x1a2a6a, 0.92f));
    ui::image(panel, "Bubble", "ball_blue", {{0.5f, 0.5f}, {-70, 90}, {90, 90}}).hitTarget = false;
    ui::image(panel, "Bubble2", "ball_red", {{0.5f, 0.5f}, {0, 120}, {90, 90}}).hitTarget = false;
    ui::image(panel, "Bubble3", "ball_yellow", {{0.5f, 0.5f}, {70, 90}, {90, 90}}).hitTarget = false;
    auto& label = ui::text(panel, "Text", "Loading...", {{0.5f, 0.5f}, {0, 0}, {400, 60}}, 40);
    label.hitTarget = false;
    Object& back = ui::group(panel, "FillBarBackMask", {{0.5f, 0.5f}, {0, -70}, {320, 30}});
    ui::image(back, "Back", "scoreBarFrame", {{0.5f, 0.5f}, {0, 0}, {320, 30}}).hitTarget = false;
    // With the pivot on its left edge the fill spans -149 to 149, 11 units inside each end of the
    // 320 wide frame.
    auto& fill = ui::image(back, "FillBar", "scoreBarFill", {{0.5f, 0.5f}, {-149, 0}, {298, 20}, {0, 0.5f}});
    fill.hitTarget = false;
    fill.filled = true;
    fill.fillAmount = 0;
    auto& manager = canvas.engine().create("LoadLevelManager").add<LoadLevelManager>();
    manager.panel = platform::ref(panel);
    manager.T_ = platform::ref(label.object());
    manager.fill = platform::ref(fill.object());
    return manager;
}

// Stops at the first file that does not load: with files 1, 2 and 4 the count is 2, without file 1
// it is 0.
int shippedLevelCount(platform::Engine& engine) {
    int n = 0;
    while (n < kMostLevels && engine.resources().loadText("Levels/" + std::to_string(n + 1))) ++n;
    return n;
}

} // namespace content
