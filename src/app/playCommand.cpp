#include "app/options.h"
#include "app/playCommand.h"

#include "content/content.h"
#include "platform/engine.h"
#include "tools/PlayDriver.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

namespace app {

int playScriptCommand(int argc, char** argv) {
    platform::EngineConfig config;
    int level = 0;
    std::string scriptPath, reportPath;
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        auto value = [&]() { return optionValue(argc, argv, i); };
        if (!std::strcmp(a, "--headless") || !std::strcmp(a, "--no-sound")) continue;
        if (!std::strcmp(a, "--level")) level = std::atoi(value());
        else if (!std::strcmp(a, "--script")) scriptPath = value();
        else if (!std::strcmp(a, "--report")) reportPath = value();
        else if (!std::strcmp(a, "--seed")) config.seed = std::strtoull(value(), nullptr, 10);
        else if (!std::strcmp(a, "--levels")) config.levelsDir = value();
        else if (!std::strcmp(a, "--store")) config.storePath = value();
        else if (!std::strcmp(a, "--window")) {
            int w = 0, h = 0;
            if (std::sscanf(value(), "%dx%d", &w, &h) != 2 || w <= 0 || h <= 0) {
                std::fprintf(stderr, "--window wants WxH, as in 540x960\n");
                return 2;
            }
            config.screenWidth = w;
            config.screenHeight = h;
        } else {
            std::fprintf(stderr, "unknown option %s\n", a);
            return 2;
        }
    }
    if (level < 0 || scriptPath.empty()) {
        std::fprintf(stderr, "usage: bubbles --headless [--level N] --script FILE [--seed S] [--report FILE]\n");
        return 2;
    }
    std::ifstream in(scriptPath);
    if (!in) {
        std::fprintf(stderr, "%s: cannot be read\n", scriptPath.c_str());
        return 2;
    }
    std::ostringstream text;
    text << in.rdbuf();
    tools::ScriptParse script = tools::parseScript(text.str());
    if (!script.error.empty()) {
        std::fprintf(stderr, "%s:%s\n", scriptPath.c_str(), script.error.substr(5).c_str());
        return 2;
    }

    platform::Engine engine(config);
    engine.setLogQuiet(true);
    content::registerAll(engine);
    tools::PlayDriver driver(engine);
    // Without a level the script starts where the game does: on the map.
    if (level == 0) driver.openMap();
    else if (!driver.openLevel(level)) {
        for (const std::string& line : engine.logLines()) std::fprintf(stderr, "%s\n", line.c_str());
        std::fprintf(stderr, "level %d could not be played\n", level);
        return 1;
    }
    std::string error;
    const bool ok = tools::runScript(driver, script.commands, error);
    const std::string report = driver.reportJson();
    if (!reportPath.empty()) {
        std::ofstream out(reportPath);
        out << report;
    }
    std::fputs(report.c_str(), stdout);
    if (!ok) {
        std::fprintf(stderr, "%s:%s\n", scriptPath.c_str(), error.substr(4).c_str());
        return 1;
    }
    return 0;
}

} // namespace app
