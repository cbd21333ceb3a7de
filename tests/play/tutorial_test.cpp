// The tutorial page in play: it opens by itself on a teaching level, once per player, holds the
// shots until it is closed, and a level that brings a boost gives one.
#include "support/playScene.h"

#include "level/LevelData.h"
#include "play/GamePlay.h"
#include "play/Tutorial.h"
#include "play/mainscript.h"
#include "platform/engine.h"
#include "platform/render.h"
#include "platform/store.h"
#include "platform/widget.h"
#include "tools/PlayDriver.h"

#include "support/board.h"

#include <gmock/gmock.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

using ::testing::HasSubstr;

namespace {

struct TutorialInPlay : testsupport::PlayScene {
    TutorialInPlay() { Tutorial::opensInPlay = true; }

    void openShipped(int level) {
        engine.store().setInt("OpenLevel", level);
        engine.openScene("game");
        frames(3);
    }
    bool pageShown() {
        platform::Object* w = engine.findPath("Canvas/Tutorial");
        return w && w->activeInHierarchy();
    }
    std::string pageText() { return engine.findPath("Canvas/Tutorial/Label")->get<platform::Text>()->text; }
    // The boost on the corner of a boost's page, or "".
    std::string pagePicture() {
        platform::Object* boost = engine.findPath("Canvas/Tutorial/Picture/Boost");
        return boost ? boost->get<platform::ImageWidget>()->sprite : "";
    }
    // The pictures the page draws of the board.
    std::vector<std::string> pageBoard() {
        std::vector<std::string> out;
        for (platform::Object* o : engine.findPath("Canvas/Tutorial/Picture")->children())
            if (o->name() != "Boost") out.push_back(o->get<platform::ImageWidget>()->sprite);
        return out;
    }
};

TEST_F(TutorialInPlay, OpensOnlyOnATeachingLevelThePlayerHasNotSeen) {
    struct Case {
        const char* what;
        int level;
        bool opensInPlay, seenBefore, opens;
    };
    for (const Case& c : {Case{"new page", 2, true, false, true},
                          Case{"seen before", 2, true, true, false},
                          Case{"no page on this level", 19, true, false, false},
                          Case{"a tool's run (the bot, scripts)", 2, false, false, false}}) {
        Tutorial::opensInPlay = c.opensInPlay;
        engine.store().setInt(Tutorial::seenKey(c.level), c.seenBefore ? 1 : 0);
        openShipped(c.level);
        EXPECT_EQ(pageShown(), c.opens) << c.what;
        EXPECT_EQ(GamePlay::GameStatus(), c.opens ? GameState::Tutorial : GameState::Playing) << c.what;
    }
}

TEST_F(TutorialInPlay, HoldsShotsUntilItsButtonIsTappedAndIsNotShownAgain) {
    openShipped(2);
    ASSERT_TRUE(pageShown());
    EXPECT_THAT(pageText(), HasSubstr("hang"));
    const float moves = LevelData::limitAmountDisplay;
    const auto tapBoard = [this] {
        press({0, 2});
        advance(0.1);
        release({0, 2});
        advance(2);
    };
    tapBoard();
    EXPECT_EQ(float(LevelData::limitAmountDisplay), moves);

    tools::PlayDriver driver(engine);
    ASSERT_TRUE(driver.tap("Canvas/Tutorial/Close"));
    EXPECT_FALSE(pageShown());
    EXPECT_EQ(GamePlay::GameStatus(), GameState::Playing);
    EXPECT_EQ(engine.store().getInt(Tutorial::seenKey(2)), 1);
    tapBoard();
    EXPECT_EQ(float(LevelData::limitAmountDisplay), moves - 1) << "play goes on once the page is closed";

    openShipped(2);
    EXPECT_FALSE(pageShown());
}

// A designer's own folder (--levels DIR) numbers its levels as it likes: the shipped levels' pages
// and gifts do not follow their numbers there, while the shipped folder named outright keeps them.
TEST_F(TutorialInPlay, ADesignersLevelFolderOpensNoPageAndGivesNoBoost) {
    const std::filesystem::path dir =
        std::filesystem::path(::testing::TempDir()) / ("bubbles_designer_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    for (int n : {5, 23}) std::ofstream(dir / (std::to_string(n) + ".txt")) << level(0, testsupport::row({1, 2, 3, 1, 2}));
    engine.resources().setLevelsDir(dir.string());
    engine.store().setInt("ColorBallBoost", 2);
    for (int n : {5, 23}) {
        openShipped(n);
        EXPECT_FALSE(pageShown()) << n;
        EXPECT_EQ(GamePlay::GameStatus(), GameState::Playing) << n;
    }
    EXPECT_EQ(engine.store().getInt("ColorBallBoost"), 2) << "no gift for a designer's level 23";
    std::filesystem::remove_all(dir);

    engine.resources().setLevelsDir(std::string(BUBBLES_TEST_ASSETS) + "/levels");
    openShipped(23);
    EXPECT_TRUE(pageShown());
    EXPECT_EQ(engine.store().getInt("ColorBallBoost"), 3);
}

// A page's picture is its own level's board: the rescue page shows its creature and the colours
// on that board, and nothing the board does not hold.
TEST_F(TutorialInPlay, ThePicturesAreDrawnFromTheLessonsOwnBoard) {
    for (int level : {3, 5}) {
        openShipped(level);
        ASSERT_TRUE(pageShown()) << level;
        ASSERT_NE(mainscript::Instance, nullptr);
        std::vector<std::string> onBoard;
        std::vector<platform::Object*> todo{mainscript::Instance->Balls.get()};
        while (!todo.empty()) {
            platform::Object* o = todo.back();
            todo.pop_back();
            todo.insert(todo.end(), o->children().begin(), o->children().end());
            if (auto* s = o->get<platform::SpriteRenderer>()) onBoard.push_back(s->sprite);
        }
        const std::vector<std::string> drawn = pageBoard();
        EXPECT_GT(drawn.size(), 10u) << level;
        if (level == 5) {
            EXPECT_EQ(std::count(drawn.begin(), drawn.end(), "bamboo"), 0) << "the rescue page shows no clear-the-top icon";
        }
        for (const std::string& sprite : drawn)
            EXPECT_NE(std::find(onBoard.begin(), onBoard.end(), sprite), onBoard.end()) << level << ": " << sprite;
        EXPECT_EQ(pagePicture(), "") << "no boost on a lesson without one";
    }
}

// Each boost comes on its own level: the page shows the boost and the player gets one, once.
TEST_F(TutorialInPlay, TheLevelThatBringsABoostGivesOneOnce) {
    struct Case {
        int level;
        BoostType boost;
        const char* face;
    };
    for (const Case& c : {Case{23, BoostType::ColorBallBoost, "boostColorBall"},
                          Case{30, BoostType::BombBallBoost, "boostBomb"},
                          Case{33, BoostType::FiveBallsBoost, "boostFiveBalls"},
                          Case{37, BoostType::ThunderHBallBoost, "boostThunderH"},
                          Case{42, BoostType::ThunderVBallBoost, "boostThunderV"}}) {
        const std::string stock(boostTypeName(c.boost));
        EXPECT_EQ(Tutorial::giftOf(c.level), c.boost) << c.level;
        engine.store().setInt(stock, 2);
        openShipped(c.level);
        ASSERT_TRUE(pageShown()) << c.level;
        EXPECT_EQ(pagePicture(), c.face) << c.level;
        EXPECT_EQ(engine.store().getInt(stock), 3) << c.level;
        openShipped(c.level);
        EXPECT_EQ(engine.store().getInt(stock), 3) << c.level << ": given a second time";
    }
    EXPECT_EQ(Tutorial::giftOf(2), BoostType::None);
}

} // namespace
