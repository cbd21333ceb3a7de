#pragma once
// A level of two full rows that no test here ends, opened through the play driver, for trying the
// windows over it.
#include "support/board.h"
#include "support/playScene.h"

#include "tools/PlayDriver.h"

#include <string>

struct MenuLevel : testsupport::PlayScene {
    tools::PlayDriver driver{engine};
    void SetUp() override {
        using testsupport::row;
        engine.resources().addText("Levels/" + std::to_string(kTestLevel),
                                   level(0, row({1, 2, 3, 1, 2, 3, 1, 2, 3, 1, 2}) + row({2, 3, 1, 2, 3, 1, 2, 3, 1, 2}),
                                         30, 99));
        ASSERT_TRUE(driver.openLevel(kTestLevel));
    }
    bool shown(const char* name) {
        platform::Object* w = engine.findPath(std::string("Canvas/") + name);
        return w && w->activeInHierarchy();
    }
};
