#include "app/window.h"

#include "app/options.h"
#include "play/BoostKeys.h"
#include "play/Tutorial.h"

#include "content/content.h"
#include "editor/LevelEditor.h"
#include "platform/files.h"
#include "platform/gallery.h"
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
    bool gallery = false;
    std::string screenshot;
    int frames = 60;
    int level = 0;
    int edit = 0;  // the level the editor opens on
    platform::sdl::WindowOptions window;
    platform::EngineConfig engine;
    bool storeGiven = false;
    bool designer = false;
    std::string script;  // played in the window before the screenshot (or before handing over)
    bool settle = true;  // off: the picture is of the moment the script's last command leaves
    bool fpsGiven = false;
};

constexpr int kMostFrames = 1000000;

WindowArgs parse(int argc, char** argv) {
    WindowArgs a;
    a.engine.headless = false;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (!std::strcmp(arg, "--gallery")) a.gallery = true;
        else if (!std::strcmp(arg, "--screenshot")) a.screenshot = outputOption(argc, argv, i);
        else if (!std::strcmp(arg, "--frames")) a.frames = intOption(argc, argv, i, 1, kMostFrames);
        else if (!std::strcmp(arg, "--level")) a.level = intOption(argc, argv, i, 1, std::numeric_limits<int>::max());
        else if (!std::strcmp(arg, "--edit")) a.edit = intOption(argc, argv, i, 1, std::numeric_limits<int>::max());
        else if (!std::strcmp(arg, "--script")) a.script = optionValue(argc, argv, i);
        else if (!std::strcmp(arg, "--no-settle")) a.settle = false;
        else if (!std::strcmp(arg, "--fullscreen")) a.window.fullscreen = true;
        else if (!std::strcmp(arg, "--no-sound")) a.window.sound = false;
        else if (!std::strcmp(arg, "--designer")) a.designer = true;
        else if (!std::strcmp(arg, "--seed")) a.engine.seed = seedOption(argc, argv, i);
        else if (!std::strcmp(arg, "--clock")) a.engine.clockStart = clockOption(argc, argv, i);
        else if (!std::strcmp(arg, "--renderer")) a.window.renderer = optionValue(argc, argv, i);
        else if (!std::strcmp(arg, "--store")) {
            a.engine.storePath = optionValue(argc, argv, i);
            a.storeGiven = true;
        } else if (!std::strcmp(arg, "--levels")) a.engine.levelsDir = folderOption(argc, argv, i);
        else if (!std::strcmp(arg, "--window")) sizeOption(argc, argv, i, a.window.width, a.window.height);
        else if (!std::strcmp(arg, "--fps")) {
            a.engine.frameTime = frameTimeOption(argc, argv, i);
            a.fpsGiven = true;
        } else if (!std::strcmp(arg, "--safe-area")) a.engine.safeInsets = safeAreaOption(argc, argv, i);
        else unknownOption(arg);
    }
    // The window paces itself at the given rate; vsync would hold it at the screen's own.
    if (a.fpsGiven) a.window.vsync = false;
    // Screenshots come out the same on every run: no sound device, no vsync wait.
    if (!a.screenshot.empty()) {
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
    const std::string page = args.screenshot + ".page.png";
    if (!window.runAndScreenshot(args.frames, page)) return 1;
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
    return platform::sdl::writePng(sheet, args.screenshot) ? 0 : 1;
}
} // namespace

bool isWindowCommand(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        for (const char* tool : {"--headless", "--autoplay", "--check-levels", "--level-info", "--help", "-h"})
            if (!std::strcmp(argv[i], tool)) return false;
    return true;
}

int runWindow(int argc, char** argv) {
    WindowArgs args = parse(argc, argv);
    const std::vector<tools::ScriptCommand> script = args.script.empty() ? std::vector<tools::ScriptCommand>{}
                                                                          : readScript(args.script);
    // Only a window started for play keeps the player's progress; screenshots, the gallery and
    // scripted runs are tools and keep theirs in memory, unless a store is named.
    const bool tool = args.gallery || !args.screenshot.empty() || !args.script.empty();
    if (args.level > 0) requireLevel(args.engine, args.level);
    if (!args.storeGiven && !tool) args.engine.storePath = platform::Store::defaultPath();
    platform::Engine engine(args.engine);
    platform::registerGalleryScene(engine);
    content::registerAll(engine);
    BoostKeys::enabled = args.designer;
    Tutorial::opensInPlay = !tool;
    if (args.level > 0) {
        // Straight into a level: what a plain start opens stays the player's own level.
        engine.store().keepInMemory("OpenLevel");
        engine.store().setInt("OpenLevel", args.level);
    }
    // The game's scenes register here once they exist; until then every window is the gallery.
    // Without a level the game opens on the map, behind the loading panel.
    std::string scene = "gallery";
    if (!args.gallery && args.level > 0 && engine.hasScene("game")) scene = "game";
    else if (!args.gallery && engine.hasScene("loading")) scene = "loading";
    if (!args.gallery && args.edit > 0) {
        editor::LevelEditor::begin(engine, args.edit);
        scene = "editor";
    }

    platform::sdl::Window window(args.window);
    if (!window.open(engine)) return 1;
    // A script opens its level itself, so that its game is the one its seed gives headless too.
    const bool scripted = !args.script.empty() && scene != "gallery";
    if (!scripted) engine.openScene(scene);
    if (!args.screenshot.empty() && scene == "gallery") return galleryScreenshot(engine, window, args);
    if (scripted) {
        // The same script runner as headless play, drawn as it goes.
        tools::PlayDriver driver(engine);
        if (scene == "game") driver.openLevel(args.level);
        else if (scene == "editor") driver.openScene("editor");
        else driver.openMap();
        std::string error;
        if (!tools::runScript(driver, script, error, args.settle)) std::fprintf(stderr, "%s:%s\n", platform::printable(args.script, 200).c_str(), error.c_str());
    }
    if (!args.screenshot.empty()) return window.runAndScreenshot(args.frames, args.screenshot) ? 0 : 1;
    window.run();
    return 0;
}

} // namespace app
