#include "app/options.h"
#include "app/playCommand.h"

#include "content/content.h"
#include "editor/LevelEditor.h"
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

int playScriptCommand(int argc, char** argv) {
    platform::EngineConfig config;
    int level = 0, edit = 0;
    std::string scriptPath, reportPath;
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        if (!std::strcmp(a, "--headless") || !std::strcmp(a, "--no-sound")) continue;
        if (!std::strcmp(a, "--level")) level = intOption(argc, argv, i, 1, std::numeric_limits<int>::max());
        else if (!std::strcmp(a, "--edit")) edit = intOption(argc, argv, i, 1, std::numeric_limits<int>::max());
        else if (!std::strcmp(a, "--script")) scriptPath = optionValue(argc, argv, i);
        else if (!std::strcmp(a, "--report")) reportPath = outputOption(argc, argv, i);
        else if (!std::strcmp(a, "--seed")) config.seed = seedOption(argc, argv, i);
        else if (!std::strcmp(a, "--levels")) config.levelsDir = folderOption(argc, argv, i);
        else if (!std::strcmp(a, "--store")) config.storePath = optionValue(argc, argv, i);
        else if (!std::strcmp(a, "--window")) sizeOption(argc, argv, i, config.screenWidth, config.screenHeight);
        else if (!std::strcmp(a, "--safe-area")) config.safeInsets = safeAreaOption(argc, argv, i);
        else if (!std::strcmp(a, "--fps")) config.frameTime = frameTimeOption(argc, argv, i);
        else if (!std::strcmp(a, "--clock")) config.clockStart = clockOption(argc, argv, i);
        else unknownOption(a);
    }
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
    if (level) requireLevel(config, level);
    platform::Engine engine(config);
    engine.setLogQuiet(true);
    content::registerAll(engine);
    // With a store named, the level played is still not the level a plain start opens.
    engine.store().keepInMemory("OpenLevel");
    tools::PlayDriver driver(engine);
    // Without a level the script starts where the game does: on the map.
    if (edit) {
        editor::LevelEditor::begin(engine, edit);
        driver.openScene("editor");
    } else if (level == 0) driver.openMap();
    else if (!driver.openLevel(level)) {
        // The reader's own "file:line: reason".
        for (const std::string& line : engine.logLines()) std::fprintf(stderr, "%s\n", line.c_str());
        std::fprintf(stderr, "level %d cannot be played\n", level);
        return 1;
    }
    std::string error;
    const bool ok = tools::runScript(driver, script.commands, error);
    const std::string report = driver.reportJson();
    if (!reportPath.empty()) {
        std::ofstream out(reportPath);
        out << report;
        if (!out.flush()) {
            std::fputs(report.c_str(), stdout);
            std::fprintf(stderr, "--report '%s': writing failed\n", reportPath.c_str());
            return 1;
        }
    }
    std::fputs(report.c_str(), stdout);
    // The report whole before any message, when both go to one place.
    std::fflush(stdout);
    if (!ok) {
        std::fprintf(stderr, "%s:%s\n", platform::printable(scriptPath, 200).c_str(), error.c_str());
        return 1;
    }
    return 0;
}

} // namespace app
