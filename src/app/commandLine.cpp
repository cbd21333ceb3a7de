/*
 * Parses the command line once and hands the result to the single command its mode selects, whose
 * return value becomes that of the run.
 */
#include "app/commandLine.h"

#include "app/arguments.h"
#include "app/autoplayCommand.h"
#include "app/levelTools.h"
#include "app/playCommand.h"
#include "app/saveCommand.h"
#include "app/window.h"

namespace app {

int run(int argc, char** argv) {
    const Arguments arguments = parseArguments(argc, argv);
    // Without a default label, a compiler can warn about a Mode that has no case here.
    switch (arguments.mode) {
    case Mode::CheckLevels: return checkLevelsCommand(arguments);
    case Mode::LevelInfo: return levelInfoCommand(arguments);
    case Mode::Autoplay: return autoplayCommand(arguments);
    case Mode::Save: return saveCommand(arguments);
    case Mode::Headless: return playScriptCommand(arguments);
    case Mode::Window: break;
    }
    return runWindow(arguments);
}

} // namespace app
