// One start of the game up to its first drawn frame, for bench/firstMapFrame.sh to time from the
// outside: "empty" opens a window on an engine with nothing in it and draws one frame; "map" starts
// the game as the window command does, behind the loading panel, and runs until the map's first
// frame has been drawn. Either way the program then exits.
#include "content/content.h"
#include "platform/engine.h"
#include "platform/sdl/window.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    const bool map = argc > 1 && !std::strcmp(argv[1], "map");
    platform::EngineConfig config;
    config.headless = false;
    platform::Engine engine(config);
    engine.setLogQuiet(true);
    platform::sdl::WindowOptions options;
    options.sound = false;
    options.vsync = false;
    platform::sdl::Window window(options);
    if (map) content::registerAll(engine, false);
    if (!window.open(engine)) return 1;
    if (!map) {
        window.step(1.0f / 60);
        return 0;
    }
    engine.openScene("loading");
    // The frame that builds the map ends with it; the next one draws it.
    for (int i = 0; i < 600 && engine.scene().name() != "map"; ++i) window.step(1.0f / 60);
    window.step(1.0f / 60);
    return engine.scene().name() == "map" ? 0 : 1;
}
