#pragma once
// The play scene on the headless engine, built from a level text.
#include "support/headless.h"

#include "content/content.h"
#include "platform/store.h"

#include <string>

namespace testsupport {

struct PlayScene : HeadlessEngine {
    static constexpr int kTestLevel = 9999;
    PlayScene() { content::registerAll(engine); }
    // Opens "game" on a level given as text (stored as level 9999 and chosen as "OpenLevel").
    void openLevel(const std::string& text) {
        engine.resources().addText("Levels/" + std::to_string(kTestLevel), text);
        engine.store().setInt("OpenLevel", kTestLevel);
        engine.openScene("game");
    }
    // A level text: header lines, then the rows as given.
    static std::string level(int mode, const std::string& rows, int moves = 30, int target = 1, int colors = 3) {
        return "MODE " + std::to_string(mode) + "\nSIZE 11/70\nLIMIT 0/" + std::to_string(moves) + "\nCOLOR LIMIT " +
               std::to_string(colors) + "\nSTARS 100/200/300\nTARGET " + std::to_string(target) + "\n" + rows;
    }
};

} // namespace testsupport
