// One start of the game up to its first drawn frame, timed for bench/firstMapFrame.sh: "empty"
// opens a window on an engine with nothing in it and draws one frame; "map" starts the game as a
// player's plain start does (art from the user's cache folder or painted, synthesized sounds, the
// sound device, the store file, the map scene, the paced frame loop) and runs until the map's
// first frame has been presented. The second argument is the start time in nanoseconds since the
// epoch, taken by the script just before it started this program; the program prints the
// milliseconds from then to the presented frame, so work still running in the background when the
// frame is up (the sounds) counts only as far as it slows that frame. The third, if given, is the
// store file, as an earlier start left it; without it the store is a new file in a folder of its
// own, as on the very first start.
#include "content/content.h"
#include "platform/behaviour.h"
#include "platform/engine.h"
#include "platform/pictureCache.h"
#include "platform/sdl/window.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {
// Ends the frame loop on the map's first frame: the loop still draws and presents that frame.
class QuitOnMap final : public platform::Behaviour {
    void update() override {
        if (engine().scene().name() == "map") engine().quit();
    }
};

int report(const char* started) {
    const long long start = started ? std::atoll(started) : 0;
    const long long now = std::chrono::duration_cast<std::chrono::nanoseconds>(
                              std::chrono::system_clock::now().time_since_epoch()).count();
    std::printf("%lld\n", start > 0 ? (now - start) / 1000000 : -1);
    std::fflush(stdout);
    return 0;
}

// One start up to its first frame: the empty window's, or the map's.
int run(bool map, const platform::EngineConfig& config, const char* started) {
    platform::Engine engine(config);
    engine.setLogQuiet(true);
    platform::sdl::WindowOptions options;
    options.sound = map;
    platform::sdl::Window window(options);
    if (map) content::registerAll(engine);
    if (!window.open(engine)) return 1;
    if (!map) {
        window.step(1.0f / 60);
        return report(started);
    }
    platform::Object& watch = engine.create("FirstMapFrame");
    watch.add<QuitOnMap>();
    engine.keepAcrossScenes(watch);
    engine.openScene("map");
    window.run();
    if (engine.scene().name() != "map") return 1;
    return report(started);
}
} // namespace

int main(int argc, char** argv) {
    const bool map = argc > 1 && !std::strcmp(argv[1], "map");
    const char* started = argc > 2 ? argv[2] : nullptr;
    const char* store = argc > 3 ? argv[3] : nullptr;
    platform::EngineConfig config;
    config.headless = false;
    std::string folder = (std::filesystem::temp_directory_path() / "firstMapFrame-XXXXXX").string();
    const bool newStore = map && !store;
    if (map) {
        if (newStore && !mkdtemp(folder.data())) return 1;
        config.storePath = newStore ? folder + "/store.db" : std::string(store);
        config.cacheDir = platform::userCacheFolder();  // a player's start after the first
    }
    const int code = run(map, config, started);
    if (newStore) std::filesystem::remove_all(folder);
    return code;
}
