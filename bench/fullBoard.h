#pragma once
// A headless game on level 1 replaced by a full board of 70 rows, for the play benchmarks.
#include "content/content.h"
#include "platform/engine.h"
#include "tools/PlayDriver.h"

#include <string>

namespace bench {

// The level file header of a full board; the rows follow.
inline const char* kFullBoardHeader = "MODE 0\nSIZE 11/70\nLIMIT 0/40\nCOLOR LIMIT 4\nSTARS 1000/2000/3000\nTARGET 11\n";

struct FullBoardGame {
    platform::Engine engine{platform::Engine::headless()};
    tools::PlayDriver driver{engine};
    explicit FullBoardGame(const std::string& levelText) {
        engine.setLogQuiet(true);
        content::registerAll(engine);
        engine.resources().addText("Levels/1", levelText);
    }
};

} // namespace bench
