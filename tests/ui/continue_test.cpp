// Out of moves: the continue offer for 8 gems, and the game-over window behind it.
#include "support/board.h"
#include "support/playScene.h"

#include "level/LevelData.h"
#include "play/GamePlay.h"
#include "play/mainscript.h"
#include "platform/audio.h"
#include "platform/store.h"
#include "platform/widget.h"
#include "services/TextManager.h"
#include "tools/PlayDriver.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

using testsupport::PlayScene;
using testsupport::row;

namespace {

// Plays a small level until its moves run out, then follows the ways on from the continue offer:
// paying with gems, being short of gems, watching a video, or declining and meeting the game-over
// window. The fixture uses up the moves through PlayDriver before a case begins, so its cases
// start with no moves left and the offer open. They set gems or lives in the store, tap a button,
// and read the outcome from the store, LevelData and the window objects. The last test stands
// apart, with an engine of its own and a play script read from disk.
struct OutOfMoves : PlayScene {
    tools::PlayDriver driver{engine};
    void SetUp() override {
        // Ten rows of three colours in turn: no shot at the middle ever clears the goal.
        std::string rows;
        // The colours shift by one from row to row: row 0 begins 1 2 3, row 1 begins 2 3 1, row 2
        // begins 3 1 2, and row 3 is the same as row 0.
        for (int r = 0; r < 10; ++r) rows += row({1 + r % 3, 1 + (r + 1) % 3, 1 + (r + 2) % 3, 1 + r % 3, 1 + (r + 1) % 3,
                                                  1 + (r + 2) % 3, 1 + r % 3, 1 + (r + 1) % 3, 1 + (r + 2) % 3, 1 + r % 3,
                                                  1 + (r + 1) % 3});
        engine.resources().addText("Levels/" + std::to_string(kTestLevel), level(0, rows, 3, 99));
        ASSERT_TRUE(driver.openLevel(kTestLevel));
        // Three moves are given, so the count normally ends the loop; the cap of six keeps it
        // finite should a shot spend nothing.
        for (int i = 0; i < 6 && LevelData::limitAmountDisplay > 0; ++i) driver.shoot(i % 2 ? -30.0f : 30.0f);
        driver.settle();
        // A fatal failure in SetUp skips the test body, so no case runs without the offer on
        // screen.
        ASSERT_TRUE(shown("MenuPreGameOver"));
    }
    // A path that finds no object counts as not shown, and so does a window that is active itself
    // but sits under an inactive parent.
    bool shown(const char* name) {
        platform::Object* w = engine.findPath(std::string("Canvas/") + name);
        return w && w->activeInHierarchy();
    }
    int gems() { return engine.store().getInt("Gems"); }
    // Searches the whole play history, so a case that cares when a sound came must clear the
    // history first.
    bool heard(const std::string& clip) {
        const auto& h = engine.audio().history();
        return std::any_of(h.begin(), h.end(), [&](const auto& p) { return p.clip == clip; });
    }
};

TEST_F(OutOfMoves, EightGemsBuyFiveMovesAndPlayGoesOn) {
    engine.store().setInt("Gems", 8);
    ASSERT_TRUE(driver.tap("MenuPreGameOver/Offer/BuyMoreBall"));
    EXPECT_EQ(gems(), 0);
    EXPECT_FLOAT_EQ(LevelData::limitAmountDisplay, 5);
    EXPECT_FALSE(shown("MenuPreGameOver"));
    EXPECT_EQ(GamePlay::GameStatus(), GameState::WaitAfterClose);
    // Play does not resume in the frame of the purchase: the state passes through WaitAfterClose,
    // and 0.6 s is enough for it to end.
    advance(0.6);
    EXPECT_EQ(GamePlay::GameStatus(), GameState::Playing);
    advance(1.0);
    EXPECT_EQ(GamePlay::GameStatus(), GameState::Playing) << "the old out-of-moves check was called off";
    EXPECT_TRUE(driver.shoot(20).fired);
    EXPECT_FLOAT_EQ(LevelData::limitAmountDisplay, 4);
}

TEST_F(OutOfMoves, SevenGemsBuyNothing) {
    // One gem short of the price, so the purse, the moves and the offer must all stay as they
    // were.
    engine.store().setInt("Gems", 7);
    ASSERT_TRUE(driver.tap("MenuPreGameOver/Offer/BuyMoreBall"));
    EXPECT_EQ(gems(), 7);
    EXPECT_FLOAT_EQ(LevelData::limitAmountDisplay, 0);
    EXPECT_TRUE(shown("MenuPreGameOver")) << "the offer stays for the gem shop to fill the purse";
}

// A video over the offer is all the keys reach: the back key closes the video as its close button
// does, leaving the offer, and Return presses nothing beneath it.
TEST_F(OutOfMoves, KeysDuringAVideoOverTheOfferReachOnlyTheVideo) {
    // Eight gems would pay for the offer, so a Return that got through to it would show up as an
    // empty purse.
    engine.store().setInt("Gems", 8);
    ASSERT_TRUE(driver.tap("MenuPreGameOver/Offer/WatchVideo"));
    ASSERT_TRUE(shown("Advertisement"));
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(driver.key("return", 0));
    EXPECT_EQ(gems(), 8) << "Return bought moves under the video";
    EXPECT_TRUE(shown("Advertisement"));
    ASSERT_TRUE(driver.key("escape", 0));
    advance(1);
    EXPECT_FALSE(shown("Advertisement"));
    EXPECT_TRUE(shown("MenuPreGameOver")) << "the back key declined the offer under the video";
    // Declining the offer leads to the game-over window, so its absence shows that Escape went no
    // further than the video.
    EXPECT_FALSE(shown("MenuGameOver"));
    EXPECT_FLOAT_EQ(LevelData::limitAmountDisplay, 0) << "closed early, the video paid nothing";
}

TEST_F(OutOfMoves, ClosingTheOfferShowsGameOverWhoseRetryNeedsALife) {
    // Cleared here so that the gameOver clip found below can only come from closing the offer.
    engine.audio().clearHistory();
    ASSERT_TRUE(driver.tap("MenuPreGameOver/Close"));
    EXPECT_FALSE(shown("MenuPreGameOver"));
    EXPECT_TRUE(shown("MenuGameOver"));
    EXPECT_TRUE(heard("gameOver"));
    TextObject* score = TextManager::instance->FindTextManager("ScoreGameOver");
    ASSERT_NE(score, nullptr);
    EXPECT_EQ(score->value, std::to_string(mainscript::score));
    EXPECT_NE(driver.reportJson().find("\"window\": \"MenuGameOver\""), std::string::npos);

    engine.store().setInt("Lifes", 0);
    // This reference turns false once the mainscript it points to is destroyed, which tells a
    // restarted level from one still running.
    platform::Ref<mainscript> level = platform::ref(mainscript::Instance);
    ASSERT_TRUE(driver.tap("MenuGameOver/Play"));
    EXPECT_TRUE(level) << "no life, no retry";
    EXPECT_TRUE(shown("MenuGameOver"));
    EXPECT_TRUE(shown("LiveShop")) << "the life shop opens instead";
    ASSERT_TRUE(driver.tap("LiveShop/Close"));

    // Two lives, so that the count of one afterwards shows the retry took exactly one.
    engine.store().setInt("Lifes", 2);
    ASSERT_TRUE(driver.tap("MenuGameOver/Play"));
    EXPECT_FALSE(level) << "the level starts again";
    EXPECT_EQ(engine.store().getInt("Lifes"), 1);
}

TEST_F(OutOfMoves, ClosingTheGameOverWindowGoesBackToTheMapWithoutTheLife) {
    // Read while the level is already running, so an equal count at the end means that leaving
    // neither returned a life nor took another.
    const int lives = engine.store().getInt("Lifes");
    ASSERT_TRUE(driver.tap("MenuPreGameOver/Close"));
    ASSERT_TRUE(driver.tap("MenuGameOver/Close"));
    // The scene changes some frames after the tap; the loop stops as soon as the map is there and
    // gives up after 600 frames.
    for (int i = 0; i < 600 && engine.scene().name() != "map"; ++i) frames(1);
    EXPECT_EQ(engine.scene().name(), "map");
    EXPECT_EQ(engine.store().getInt("Lifes"), lives) << "a lost level does not give its life back";
}

// The whole path as the play script in scripts/plays plays it: three shots that match nothing,
// the offer, five more moves for 8 gems, the winning shot; the report tells the player's side of it.
TEST(ContinueScript, RunsOutOfMovesContinuesForGemsAndWins) {
    const std::filesystem::path plays = std::filesystem::path(BUBBLES_TEST_ASSETS) / ".." / "scripts" / "plays";
    // A file that cannot be opened reads as an empty string, which is why the level text is
    // checked before it is used.
    auto read = [](const std::filesystem::path& file) {
        std::ifstream in(file);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    platform::Engine engine{platform::Engine::headless()};
    content::registerAll(engine);
    const std::string levelText = read(plays / "continue" / "1.txt");
    ASSERT_FALSE(levelText.empty());
    // The text has to be in the resources before openLevel asks for level 1.
    engine.resources().addText("Levels/1", levelText);
    const tools::ScriptParse script = tools::parseScript(read(plays / "continue-and-win.txt"));
    ASSERT_TRUE(script.error.empty()) << script.error;
    tools::PlayDriver driver(engine);
    ASSERT_TRUE(driver.openLevel(1));
    std::string error;
    ASSERT_TRUE(tools::runScript(driver, script.commands, error)) << error;
    const std::string report = driver.reportJson();
    // The moves left are thrown as bonus bubbles, which the pots may catch: the stars are what
    // the final score earned, and the stored best is the same.
    const int stars = engine.store().getInt("Level1Stars");
    EXPECT_GE(stars, 1);
    // A braced list in a range-for needs elements of one type, hence the std::string around the
    // plain literals. With two stars the report must hold both "stars": 2 and "storedStars": 2;
    // the opening quote keeps the first from matching inside the second.
    for (const std::string& field : {std::string("\"status\": \"Win\""), "\"stars\": " + std::to_string(stars),
                                    "\"storedStars\": " + std::to_string(stars), std::string("\"gems\": 42"),
                                    std::string("\"lives\": 5"), std::string("\"window\": \"MenuComplete\"")})
        EXPECT_NE(report.find(field), std::string::npos) << field << " in\n" << report;
}

} // namespace
