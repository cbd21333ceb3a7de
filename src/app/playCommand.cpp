#include "app/arguments.h"
#include "app/options.h"
#include "app/playCommand.h"

#include "content/content.h"
#include "editor/LevelEditor.h"
#include "play/BoostKeys.h"
#include "platform/engine.h"
#include "platform/store.h"
#include "platform/files.h"
#include "tools/PlayDriver.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>

namespace app {

int playScriptCommand(const Arguments& arguments) {
    platform::EngineConfig config = arguments.engine;
    const int level = arguments.level, edit = arguments.edit;
    const std::string& scriptPath = arguments.script;
    const std::string& reportPath = arguments.report;
    if (scriptPath.empty()) {
        std::fprintf(stderr, "usage: bubbles --headless [--level N] --script FILE [--seed S] [--report FILE]\n");
        return kBadOption;
    }
    const tools::ScriptParse script = tools::loadScript(scriptPath);
    if (!script.error.empty()) {
        std::fprintf(stderr, "%s\n", script.error.c_str());
        return kBadOption;
    }

    config.clockFollowsGame = true;
    if (level) {
        requireLevel(config, level);
        // Refused before the store opens: nothing of a level that cannot be played is stored.
        if (const std::string problem = levelProblem(config, level); !problem.empty()) {
            std::fprintf(stderr, "%s\nlevel %d cannot be played\n", problem.c_str(), level);
            return 1;
        }
    }
    platform::Engine engine(config);
    engine.setLogQuiet(true);
    content::registerAll(engine);
    BoostKeys::enabled = arguments.designer;
    // With a store named, the level played is still not the level a plain start opens.
    engine.store().keepInMemory("OpenLevel");
    if (arguments.safeArea) {
        const float* t = arguments.insets;
        engine.input().setSafeInsets(t[0], t[1], t[2], t[3]);
    }
    tools::PlayDriver driver(engine);
    // Without a level the script starts where the game does: on the map.
    if (edit) {
        editor::LevelEditor::begin(engine, edit);
        driver.openScene("editor");
    } else if (level == 0) driver.openMap();
    else if (!driver.openLevel(level)) {
        // The reader's own "file:line: reason", its last word (a file that changed since the check).
        if (!engine.logLines().empty()) std::fprintf(stderr, "%s\n", engine.logLines().back().c_str());
        std::fprintf(stderr, "level %d cannot be played\n", level);
        return 1;
    }
    std::string error;
    const bool ok = tools::runScript(driver, script.commands, error);
    // The last try before the report, which shows only what reached the file.
    const bool saved = engine.store().saveNow();
    const std::string report = driver.reportJson();
    if (!reportPath.empty()) {
        std::ofstream out(reportPath);
        out << report;
        if (!out.flush()) {
            std::fputs(report.c_str(), stdout);
            std::fprintf(stderr, "--report '%s': writing failed\n", platform::printable(reportPath, 200).c_str());
            return 1;
        }
    }
    std::fputs(report.c_str(), stdout);
    // The report whole before any message, when both go to one place.
    std::fflush(stdout);
    if (!saved)
        std::fprintf(stderr, "store: the result of this run was not saved to %s; the report shows what the file holds\n",
                     platform::printable(engine.store().path(), 200).c_str());
    if (!ok) std::fprintf(stderr, "%s:%s\n", platform::printable(scriptPath, 200).c_str(), error.c_str());
    return ok && saved ? 0 : 1;
}

} // namespace app
