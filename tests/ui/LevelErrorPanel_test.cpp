// A level that cannot be read is never played: the window says which file, line and reason, no
// shot leaves the launcher, and Back goes back.
#include "support/playScene.h"

#include "level/LevelData.h"
#include "play/GamePlay.h"
#include "platform/widget.h"
#include "tools/PlayDriver.h"
#include "ui/LevelErrorPanel.h"

#include <algorithm>
#include <string>

using testsupport::PlayScene;

namespace {

struct BrokenLevel : PlayScene {
    std::string text(const char* path) {
        return engine.findPath(std::string("Canvas/MenuLevelError/") + path)->get<platform::Text>()->text;
    }
    // The text as one line, whatever the breaks: without its breaks and spaces.
    static std::string joined(std::string s) {
        s.erase(std::remove_if(s.begin(), s.end(), [](char c) { return c == '\n' || c == ' '; }), s.end());
        return s;
    }
    std::string file(int level) { return engine.resources().pathOf("Levels/" + std::to_string(level)); }
};

TEST_F(BrokenLevel, AMalformedFileIsShownAndNeverPlayed) {
    engine.setLogQuiet(true);
    openLevel("MODE 0\nSIZE 11/70\nLIMIT 0/x\n1 1 1\n");
    frames(5);
    ASSERT_TRUE(engine.findPath("Canvas/MenuLevelError")->activeSelf());
    EXPECT_EQ(text("Title"), "Level 9999 cannot be played");
    EXPECT_EQ(joined(text("Message")), joined(file(kTestLevel) + ":3: not an integer in LIMIT: 'x'"));
    EXPECT_EQ(GamePlay::GameStatus(), GameState::BlockedGame);

    // A tap on the field beside the window: no move is spent, nothing leaves the launcher.
    tools::PlayDriver driver(engine);
    const float moves = LevelData::limitAmountDisplay;
    const ball* waiting = driver.currentBubble();
    driver.aimAt({-3.2f, 2});
    frames(6);
    driver.release();
    frames(60);
    EXPECT_EQ(LevelData::limitAmountDisplay, moves);
    EXPECT_EQ(driver.currentBubble(), waiting);
    EXPECT_FALSE(engine.quitRequested());
    ASSERT_TRUE(driver.tap("MenuLevelError/Back"));
    for (int i = 0; i < 600 && engine.scene().name() != "map"; ++i) frames(1);
    EXPECT_EQ(engine.scene().name(), "map") << "back goes home to the map";
}

TEST_F(BrokenLevel, AMissingFileIsNamed) {
    engine.setLogQuiet(true);
    engine.store().setInt("OpenLevel", 4321);
    engine.openScene("game");
    frames(3);
    ASSERT_TRUE(engine.findPath("Canvas/MenuLevelError")->activeSelf());
    EXPECT_EQ(joined(text("Message")), joined(file(4321) + ": no such level file"));
}

TEST_F(BrokenLevel, APlayableLevelKeepsTheWindowHidden) {
    openLevel(level(0, "1 2 3 1 2 3 1 2 3 1 2\n"));
    frames(5);
    EXPECT_FALSE(engine.findPath("Canvas/MenuLevelError")->activeSelf());
    EXPECT_EQ(GamePlay::GameStatus(), GameState::Playing);
}

TEST(LevelErrorWrap, BreaksAfterSpacesAndSlashesWithinTheWidth) {
    struct Case {
        std::string text;
        std::string wrapped;
    };
    const Case cases[] = {
        {"short", "short"},
        {"/home/a/levels/12.txt:3: bad", "/home/a/\nlevels/\n12.txt:3:\nbad"},
        {"abcdefghijkl", "abcdefghi\njkl"},
        {"one two    three", "one two\nthree"},
    };
    for (const Case& c : cases) EXPECT_EQ(LevelErrorPanel::wrap(c.text, 9), c.wrapped) << c.text;
}

} // namespace
