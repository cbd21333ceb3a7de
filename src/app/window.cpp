#include "app/window.h"

#include "app/arguments.h"
#include "app/options.h"
#include "play/BoostKeys.h"
#include "play/Tutorial.h"

#include "content/content.h"
#include "editor/LevelEditor.h"
#include "platform/files.h"
#include "platform/gallery.h"
#include "platform/pictureCache.h"
#include "platform/store.h"
#include "tools/PlayDriver.h"
#include "platform/sdl/window.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <limits>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace app {

namespace {
struct WindowArgs {
    Arguments given;
    platform::sdl::WindowOptions window;
    platform::EngineConfig engine;
};

WindowArgs windowArgs(const Arguments& given) {
    WindowArgs a{given, {}, given.engine};
    a.engine.headless = false;
    a.window.width = given.engine.screenWidth;
    a.window.height = given.engine.screenHeight;
    a.window.fullscreen = given.fullscreen;
    a.window.sound = !given.noSound;
    a.window.renderer = given.renderer;
    // The window paces itself at the given rate; vsync would hold it at the screen's own.
    if (given.has("--fps")) a.window.vsync = false;
    // Screenshots come out the same on every run: no sound device, no vsync wait.
    if (!given.screenshot.empty()) {
        a.engine.clockFollowsGame = true;
        a.window.sound = false;
        a.window.vsync = false;
    }
    return a;
}

// The script is read before the window opens: a bad one is refused like a bad option.
std::vector<tools::ScriptCommand> readScript(const std::string& path) {
    const tools::ScriptParse parsed = tools::loadScript(path);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "%s\n", parsed.error.c_str());
        std::exit(kBadOption);
    }
    return parsed.commands;
}

// The gallery scrolls: its screenshot is every page, one under the other, so that it shows every
// sprite and sound.
int galleryScreenshot(platform::Engine& engine, platform::sdl::Window& window, const WindowArgs& args) {
    const std::string page = args.given.screenshot + ".page.png";
    if (!window.runAndScreenshot(args.given.frames, page)) return 1;
    std::vector<platform::Image> pages{platform::sdl::readPng(page)};
    const int count = platform::galleryPageCount(engine);
    for (int i = 1; i < count; ++i) {
        platform::showGalleryPage(engine, i);
        if (!window.runAndScreenshot(1, page)) return 1;
        pages.push_back(platform::sdl::readPng(page));
    }
    std::remove(page.c_str());
    platform::Image sheet(pages.front().width, pages.front().height * int(pages.size()));
    for (std::size_t i = 0; i < pages.size(); ++i) {
        const platform::Image& p = pages[i];
        if (p.width != sheet.width) return 1;
        for (int y = 0; y < p.height; ++y)
            std::copy_n(p.at(0, y), std::size_t(p.width) * 4, sheet.at(0, int(i) * p.height + y));
    }
    return platform::sdl::writePng(sheet, args.given.screenshot) ? 0 : 1;
}
} // namespace

int runWindow(const Arguments& arguments) {
    WindowArgs args = windowArgs(arguments);
    const std::vector<tools::ScriptCommand> script = args.given.script.empty() ? std::vector<tools::ScriptCommand>{}
                                                                          : readScript(args.given.script);
    // Only a window started for play keeps the player's progress; screenshots, the gallery and
    // scripted runs are tools and keep theirs in memory, unless a store is named.
    const bool tool = args.given.gallery || !args.given.screenshot.empty() || !args.given.script.empty();
    if (args.given.level > 0) requireLevel(args.engine, args.given.level);
    if (!args.given.has("--store") && !tool) args.engine.storePath = platform::Store::defaultPath();
    // Pictures and sounds made at an earlier start are copied from the user's cache folder.
    args.engine.cacheDir = platform::userCacheFolder();
    platform::Engine engine(args.engine);
    engine.setLogQuiet(!args.given.verbose);
    platform::registerGalleryScene(engine);
    // Without a sound device nothing is synthesized: the silent output needs only each clip's length.
    content::registerAll(engine, true, args.window.sound);
    BoostKeys::enabled = args.given.designer;
    Tutorial::opensInPlay = !tool;
    if (args.given.level > 0) {
        // Straight into a level: what a plain start opens stays the player's own level.
        engine.store().keepInMemory("OpenLevel");
        engine.store().setInt("OpenLevel", args.given.level);
    }
    // The game's scenes register here once they exist; until then every window is the gallery.
    // Without a level the game opens on the map, drawn in the first frame: it is built in a few
    // milliseconds, and a loading panel before it would only hold it back by its own frames.
    std::string scene = "gallery";
    if (!args.given.gallery && args.given.level > 0 && engine.hasScene("game")) scene = "game";
    else if (!args.given.gallery && engine.hasScene("map")) scene = "map";
    if (!args.given.gallery && args.given.edit > 0) {
        editor::LevelEditor::begin(engine, args.given.edit);
        scene = "editor";
    }

    platform::sdl::Window window(args.window);
    if (!window.open(engine)) return 1;
    if (args.given.safeArea) engine.input().setSafeInsets(args.given.insets[0], args.given.insets[1], args.given.insets[2], args.given.insets[3]);
    // A script opens its level itself, so that its game is the one its seed gives headless too.
    const bool scripted = !args.given.script.empty() && scene != "gallery";
    if (!scripted) engine.openScene(scene);
    if (!args.given.screenshot.empty() && scene == "gallery") return galleryScreenshot(engine, window, args);
    bool scriptFailed = false;
    if (scripted) {
        // The same script runner as headless play, drawn as it goes.
        tools::PlayDriver driver(engine);
        if (scene == "game") driver.openLevel(args.given.level);
        else if (scene == "editor") driver.openScene("editor");
        else driver.openMap();
        std::string error;
        if (!tools::runScript(driver, script, error, args.given.settle)) {
            std::fprintf(stderr, "%s:%s\n", platform::printable(args.given.script, 200).c_str(), error.c_str());
            scriptFailed = true;
        }
    }
    bool shown = true;
    if (!args.given.screenshot.empty()) shown = window.runAndScreenshot(args.given.frames, args.given.screenshot);
    else window.run();
    // The last try to keep what the run changed; progress that never reached the file is said,
    // not passed off as a clean end.
    const bool saved = engine.store().saveNow();
    if (!saved)
        std::fprintf(stderr, "store: the result of this run was not saved to %s\n", platform::printable(engine.store().path(), 200).c_str());
    return shown && saved && !scriptFailed ? 0 : 1;
}

} // namespace app
