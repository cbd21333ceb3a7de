#include "app/window.h"

#include "content/content.h"
#include "platform/gallery.h"
#include "platform/store.h"
#include "tools/PlayDriver.h"
#include "platform/sdl/window.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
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
    platform::sdl::WindowOptions window;
    platform::EngineConfig engine;
    bool storeGiven = false;
    std::string script;  // played in the window before the screenshot (or before handing over)
    bool safeArea = false;  // simulated notches: pixels cut from the top, bottom, left and right
    float insets[4] = {0, 0, 0, 0};
    bool ok = true;
};

bool parseSize(const char* text, int& w, int& h) {
    return std::sscanf(text, "%dx%d", &w, &h) == 2 && w > 0 && h > 0;
}

WindowArgs parse(int argc, char** argv) {
    WindowArgs a;
    a.engine.headless = false;
    auto value = [&](int& i) -> const char* {
        if (i + 1 >= argc) {
            std::fprintf(stderr, "%s needs a value\n", argv[i]);
            a.ok = false;
            return "";
        }
        return argv[++i];
    };
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (!std::strcmp(arg, "--gallery")) a.gallery = true;
        else if (!std::strcmp(arg, "--screenshot")) a.screenshot = value(i);
        else if (!std::strcmp(arg, "--frames")) a.frames = std::atoi(value(i));
        else if (!std::strcmp(arg, "--level")) a.level = std::atoi(value(i));
        else if (!std::strcmp(arg, "--script")) a.script = value(i);
        else if (!std::strcmp(arg, "--fullscreen")) a.window.fullscreen = true;
        else if (!std::strcmp(arg, "--no-sound")) a.window.sound = false;
        else if (!std::strcmp(arg, "--seed")) a.engine.seed = std::strtoull(value(i), nullptr, 10);
        else if (!std::strcmp(arg, "--store")) {
            a.engine.storePath = value(i);
            a.storeGiven = true;
        }
        else if (!std::strcmp(arg, "--levels")) a.engine.levelsDir = value(i);
        else if (!std::strcmp(arg, "--safe-area")) {
            const char* v = value(i);
            float* t = a.insets;
            if (a.ok && (std::sscanf(v, "%f,%f,%f,%f", &t[0], &t[1], &t[2], &t[3]) != 4 || t[0] < 0 || t[1] < 0 ||
                         t[2] < 0 || t[3] < 0)) {
                std::fprintf(stderr, "--safe-area wants T,B,L,R in pixels, as in 88,34,0,0\n");
                a.ok = false;
            }
            a.safeArea = true;
        }
        else if (!std::strcmp(arg, "--window")) {
            const char* size = value(i);
            if (a.ok && !parseSize(size, a.window.width, a.window.height)) {
                std::fprintf(stderr, "--window wants WxH, as in 540x960\n");
                a.ok = false;
            }
        } else {
            std::fprintf(stderr, "unknown option %s\n", arg);
            a.ok = false;
        }
    }
    if (a.frames < 1) a.ok = false;
    // Screenshots come out the same on every run: no sound device, no vsync wait.
    if (!a.screenshot.empty()) {
        a.window.sound = false;
        a.window.vsync = false;
    }
    return a;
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
    if (!args.ok) return 2;
    // A window plays for real: the player's own store unless one is named.
    if (!args.storeGiven) args.engine.storePath = platform::Store::defaultPath();
    platform::Engine engine(args.engine);
    platform::registerGalleryScene(engine);
    content::registerAll(engine);
    if (args.level > 0) engine.store().setInt("OpenLevel", args.level);
    // The game's scenes register here once they exist; until then every window is the gallery.
    // Without a level the game opens on the map, behind the loading panel.
    std::string scene = "gallery";
    if (!args.gallery && args.level > 0 && engine.hasScene("game")) scene = "game";
    else if (!args.gallery && engine.hasScene("loading")) scene = "loading";

    platform::sdl::Window window(args.window);
    if (!window.open(engine)) return 1;
    if (args.safeArea) engine.input().setSafeInsets(args.insets[0], args.insets[1], args.insets[2], args.insets[3]);
    // A script opens its level itself, so that its game is the one its seed gives headless too.
    const bool scripted = !args.script.empty() && scene != "gallery";
    if (!scripted) engine.openScene(scene);
    if (!args.screenshot.empty() && scene == "gallery") return galleryScreenshot(engine, window, args);
    if (scripted) {
        // The same script runner as headless play, drawn as it goes.
        std::ifstream in(args.script);
        std::stringstream text;
        text << in.rdbuf();
        const tools::ScriptParse parsed = tools::parseScript(text.str());
        if (!in || !parsed.error.empty()) {
            std::fprintf(stderr, "%s: %s\n", args.script.c_str(), in ? parsed.error.c_str() : "cannot be read");
            return 2;
        }
        tools::PlayDriver driver(engine);
        if (scene == "game") driver.openLevel(args.level);
        else driver.openMap();
        std::string error;
        if (!tools::runScript(driver, parsed.commands, error)) std::fprintf(stderr, "%s: %s\n", args.script.c_str(), error.c_str());
    }
    if (!args.screenshot.empty()) return window.runAndScreenshot(args.frames, args.screenshot) ? 0 : 1;
    window.run();
    return 0;
}

} // namespace app
