#include "app/commandLine.h"

#include "app/autoplayCommand.h"
#include "app/levelTools.h"
#include "app/playCommand.h"
#include "app/saveCommand.h"
#include "app/window.h"

#include <cstdio>
#include <cstring>

namespace app {

namespace {
const char* kUsage =
    "usage:\n"
    "  bubbles                                   the map, in a window\n"
    "  bubbles --level N                         straight into level N\n"
    "  bubbles --headless --level N --script F   play a script, print a JSON report\n"
    "  bubbles --autoplay --level N --games K    the bot plays K games, prints a JSON summary\n"
    "  bubbles --check-levels [DIR] [--strict]   validate level files, exit 1 on any error\n"
    "                                            (and on design warnings with --strict)\n"
    "  bubbles --level-info F                    a level file's record as JSON\n"
    "  bubbles --screenshot F --frames N         render N frames, save a PNG\n"
    "                                            (after --script S; --no-settle: from where it stops)\n"
    "  bubbles --gallery                         every sprite with its name, every sound on a tap\n"
    "  bubbles --edit N                          the level editor on level N (a new level if it has no file)\n"
"  bubbles --export-save F / --import-save F the player's store as plain text, and back\n"
    "common options: --levels DIR  --store PATH  --seed N  --window WxH  --fps N  --fullscreen  --no-sound\n"
    "                --designer (keys 1-4 load a boost, key 5 adds five moves; an Edit button on the map)\n"
    "                --renderer NAME (an SDL render driver: software, opengl, opengles2)\n"
    "                --verbose (a window prints its development log on stderr)\n"
    "                --clock \"YYYY-MM-DD HH:MM:SS\" (the game's clock starts there)\n";
} // namespace

int run(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (!std::strcmp(argv[i], "--help") || !std::strcmp(argv[i], "-h")) {
            std::fputs(kUsage, stdout);
            return 0;
        }
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--check-levels")) return checkLevelsCommand(argc, argv, i);
        if (!std::strcmp(argv[i], "--level-info")) return levelInfoCommand(argc, argv, i);
        if (!std::strcmp(argv[i], "--autoplay")) return autoplayCommand(argc, argv);
        if (!std::strcmp(argv[i], "--export-save") || !std::strcmp(argv[i], "--import-save")) return saveCommand(argc, argv);
    }
    for (int i = 1; i < argc; ++i)
        if (!std::strcmp(argv[i], "--headless")) return playScriptCommand(argc, argv);
    if (isWindowCommand(argc, argv)) return runWindow(argc, argv);
    std::fputs(kUsage, stdout);
    return 0;
}

} // namespace app
