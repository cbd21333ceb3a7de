// Goals: counting goal items, the goal text, the Rounded rescue, and the goal windows' choices.
#include "support/board.h"
#include "support/playScene.h"

#include "editor/LevelDocument.h"
#include "launcher/DrawLine.h"
#include "level/LevelData.h"
#include "level/creatorBall.h"
#include "play/GamePlay.h"
#include "play/TargetIcon.h"
#include "play/Tutorial.h"
#include "play/mainscript.h"
#include "platform/engine.h"
#include "platform/random.h"
#include "platform/render.h"
#include "platform/widget.h"
#include "services/TextManager.h"
#include "tools/PlayDriver.h"

#include <gmock/gmock.h>

#include <cmath>
#include <optional>
#include <string>

using testsupport::bubbleAt;
using testsupport::PlayScene;
using testsupport::row;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

// Builds small boards from level text and watches how popped, dropped and rescued pieces move the
// goal counter, the goal text and the win flag. Most boards are set going by handing mainscript a
// resting ball; the large key test fires a real shot through the driver instead. Later tests open
// the game scene itself to see the tutorial window and the goal icon. Time passes solely through
// the frame helpers and the driver, so a check placed too early reads the state before the change.
// The constants are the piece codes written into the level rows.
constexpr int kBlue = 1, kRed = 3, kViolet = 4, kYellow = 5, kCentre = 7, kLargeKey = 19;

struct Goals : PlayScene {
    // Gives an empty string when the manager or the text is missing, so a comparison fails with a
    // readable value instead of crashing on null.
    std::string targetText() {
        TextObject* t = TextManager::instance ? TextManager::instance->FindTextManager("Target") : nullptr;
        return t ? t->value : "";
    }
    // Stands in for a shot that has just landed: the ball goes into checkBall, and one frame lets
    // the game pick it up and look for its group.
    void rest(ball* b) {
        ASSERT_NE(b, nullptr);
        mainscript::Instance->checkBall = platform::ref(b);
        frames(1);
    }
    // Asks activeInHierarchy, so a window under an inactive parent counts as hidden; a missing one
    // does too.
    bool windowShown(const char* name) {
        platform::Object* w = engine.findPath(std::string("Canvas/") + name);
        return w && w->activeInHierarchy();
    }
};

TEST_F(Goals, VerticalLevelIsWonWhenFourTopBubblesAreGoneAndTheTextNeverPassesTheGoal) {
    // Two reds and three violets in the top row; the second row completes each group.
    openLevel(level(0, row({kRed, kRed, kViolet, kViolet, kViolet}) + row({kBlue, kRed, kBlue, kViolet}), 30, 4));
    advance(0.5);
    EXPECT_EQ(targetText(), "0/4");
    // The red at row 1, column 1 completes a group of three, but just its two top-row members
    // count towards the goal, hence 2/4.
    rest(bubbleAt(1, 1));
    advance(0.3);
    EXPECT_EQ(targetText(), "2/4");
    EXPECT_EQ(GamePlay::GameStatus(), GameState::Playing);
    rest(bubbleAt(1, 3));
    advance(0.3);
    // The counter itself isn't capped: 2 reds and 3 violets make 5 against a goal of 4. The text
    // is, and shows 4/4.
    EXPECT_EQ(mainscript::Instance->TargetCounter, 5);
    EXPECT_EQ(targetText(), "4/4");
    EXPECT_TRUE(GamePlay::Instance->winStarted);
}

TEST_F(Goals, RoundedCentreFliesOffOnceTheLastBubblesAroundItHaveFallenAndTheWinRunsToItsEnd) {
    // Six yellows around the centre (map row 6, column 5), a blue hanging on the left one.
    const std::string empty = row({});
    std::string rows;
    for (int r = 0; r < 5; ++r) rows += empty;
    rows += row({0, 0, 0, 0, kYellow, kYellow}) + row({0, 0, 0, kBlue, kYellow, kCentre, kYellow}) +
            row({0, 0, 0, 0, kYellow, kYellow});
    openLevel(level(1, rows, 30, 1));
    advance(1.0);
    // In this mode map row 6 is found at board row 12, while the Vertical test above finds map row
    // 1 at board row 1. The Ref turns false once the ball is removed, which is how the end of the
    // flight is noticed below.
    const platform::Ref<ball> centre = platform::ref(bubbleAt(12, 5));
    ASSERT_TRUE(centre && centre->object().hasTag("centerball"));

    rest(bubbleAt(12, 4));
    // Pop, then the sweep 0.5 s later drops the blue; the rescue waits another 0.5 s.
    advance(0.9);
    ASSERT_TRUE(centre);
    EXPECT_TRUE(GamePlay::Instance->winStarted) << "the centre was the level's goal";
    platform::Vec3 last = centre->object().position();
    int framesLeft = 0;
    // The position is read before each frame, so after the loop it holds the place one frame
    // before removal; the 0.05 tolerances allow for that. The cap of 120 frames makes a centre
    // that stays fail the test instead of hanging it.
    for (; framesLeft < 120 && centre; ++framesLeft) {
        last = centre->object().position();
        frames(1);
    }
    EXPECT_FALSE(centre) << "removed after its flight";
    EXPECT_NEAR(last.x, 2.3f, 0.05f);
    EXPECT_NEAR(last.y, 6, 0.05f);
    for (int i = 0; i < 20 * 60 && !windowShown("MenuComplete"); ++i) frames(1);
    EXPECT_TRUE(windowShown("MenuComplete"));
    // The default of -1 tells a missing entry from a stored score of 0.
    EXPECT_EQ(engine.store().getInt("Score" + std::to_string(kTestLevel), -1), mainscript::score) << "result stored";
}

TEST_F(Goals, AGoalItemOnItsWayToTheGoalIsOffTheBoardOnceTheMoveEnds) {
    // A large key hangs only from two reds; a red shot beside them pops both and frees the key.
    engine.resources().addText("Levels/" + std::to_string(kTestLevel),
                               level(3, row(std::vector<int>(11, kBlue)) + row({0, 0, 0, kRed, kRed}) + row({0, 0, 0, kLargeKey}), 30, 2));
    tools::PlayDriver driver(engine);
    ASSERT_TRUE(driver.openLevel(kTestLevel));
    // The Ref is taken before the shot because the cell lookup gives null once the key has left,
    // while the ball itself still exists.
    const platform::Ref<ball> key = platform::ref(bubbleAt(2, 3));
    ASSERT_TRUE(key && key->object().hasTag("largekey"));
    driver.color(kRed);
    const tools::ShotRecord shot = driver.shootAt(2, 4);
    ASSERT_EQ(shot.popped, 3);
    ASSERT_TRUE(key && key->flyingToGoal()) << "the move has ended while the key is still in flight";
    EXPECT_EQ(mainscript::Instance->TargetCounter, 1);

    EXPECT_EQ(bubbleAt(2, 3), nullptr) << "its cell is free for the next shot";
    for (const tools::BoardBubble& on : tools::boardBubbles()) EXPECT_NE(on.bubble, key.get()) << "the bot's view";
    EXPECT_THAT(driver.reportJson(), Not(HasSubstr("largekey"))) << "the report's board";
    // Aimed where the key hung, the line runs on to the top row, as the shot will.
    const platform::Vec2 from = driver.cannonPosition();
    const platform::Vec2 to = creatorBall::Instance->GetSquare(2, 3)->position().xy();
    // With x given first, atan2 measures from straight up: 0 is vertical and equal x and y
    // distances give 45 degrees to the right.
    const float degrees = std::atan2(to.x - from.x, to.y - from.y) * platform::kRadToDeg;
    Grid* landing = DrawLine::Instance->predictLanding(degrees);
    ASSERT_NE(landing, nullptr);
    // Row 0 is full of blues, so a free line stops in row 1 beneath them. A key still counted as
    // part of the board would stop it lower down.
    EXPECT_EQ(landing->x, 1);
}

// The level is decided once the last shot's consequences are over: a last shot that knocks the goal
// loose wins, though the goal is reached only after the moves have run out; one that gains nothing
// still shows the offer to continue promptly. No bubble is left to shoot meanwhile.
TEST_F(Goals, TheLastShotWinsWithTheGoalItKnocksLooseAndOneThatGainsNothingLosesPromptly) {
    // A large key hangs only from two reds: a red shot beside them pops both, and the key falls with
    // the sweep half a second later, after the only move has gone.
    const std::string rows = row(std::vector<int>(11, kBlue)) + row({0, 0, 0, kRed, kRed}) + row({0, 0, 0, kLargeKey});
    tools::PlayDriver driver(engine);
    std::vector<GameState> statuses;
    for (const bool knocksItLoose : {true, false}) {
        SCOPED_TRACE(knocksItLoose ? "knocks the key loose" : "gains nothing");
        engine.resources().addText("Levels/" + std::to_string(kTestLevel), level(3, rows, 1, 1));
        ASSERT_TRUE(driver.openLevel(kTestLevel));
        driver.color(knocksItLoose ? kRed : kYellow);
        statuses.clear();
        GamePlay::statusHook = [&statuses](GameState s) { statuses.push_back(s); };  // in the advert hook's place
        const tools::ShotRecord shot = driver.shootAt(2, 4);
        ASSERT_TRUE(shot.fired);
        EXPECT_EQ(shot.popped, knocksItLoose ? 3 : 0);
        EXPECT_EQ(LevelData::limitAmountDisplay, 0);
        EXPECT_EQ(driver.currentBubble(), nullptr) << "nothing more to shoot while the level is decided";
        const double rested = engine.time().time();
        for (int i = 0; i < 20 * 60 && !windowShown("MenuComplete") && !windowShown("MenuPreGameOver"); ++i) frames(1);
        if (knocksItLoose) {
            EXPECT_EQ(mainscript::Instance->TargetCounter, 1);
            EXPECT_TRUE(windowShown("MenuComplete"));
            // Not lost first, with the character's lose and the out-of-moves sound, and then won.
            EXPECT_THAT(statuses, Not(::testing::Contains(GameState::GameOver)));
        } else {
            EXPECT_TRUE(windowShown("MenuPreGameOver"));
            EXPECT_LT(engine.time().time() - rested, 2.5) << "the offer waits for nothing";
        }
    }
    GamePlay::statusHook = nullptr;
}

// In a Vertical level the top row's bubbles are the goal. A shot that comes to rest up there beside
// them hangs from the line but is no goal item, even once it is left alone there: only a shot
// landing alone in the top row becomes one.
TEST_F(Goals, AShotRestingInTheTopRowBesideOthersIsNoGoalItem) {
    engine.resources().addText("Levels/" + std::to_string(kTestLevel), level(0, row({kRed, kRed}), 30, 5));
    tools::PlayDriver driver(engine);
    ASSERT_TRUE(driver.openLevel(kTestLevel));
    driver.color(kYellow);
    ASSERT_EQ(driver.shootAt(0, 2).rest, (tools::Cell{0, 2}));
    const platform::Ref<ball> beside = platform::ref(bubbleAt(0, 2));
    ASSERT_TRUE(beside);
    EXPECT_FALSE(beside->ballSpecial());
    // The reds pop: two goal items. The yellow, alone now, is still none.
    driver.color(kRed);
    ASSERT_EQ(driver.shootAt(1, 0).popped, 3);
    advance(2);
    EXPECT_EQ(mainscript::Instance->TargetCounter, 2);
    EXPECT_EQ(targetText(), "2/5");
}

// The level check and the editor's "Board: N" count the goal items of a start board as play does:
// what the check promises, the board holds once it is built.
TEST_F(Goals, TheLevelCheckAndTheEditorCountTheGoalItemsPlayCounts) {
    constexpr int kStone = 20, kFire = 32, kGreenPanda = 9, kRedKey = 16, kLargePanda = 13;
    std::string rounded;
    for (int r = 0; r < 5; ++r) rounded += row({});
    rounded += row({0, 0, 0, 0, kYellow, kYellow}) + row({0, 0, 0, kGreenPanda, kYellow, kCentre, kYellow}) +
               row({0, 0, 0, 0, kYellow, kYellow});
    struct Case {
        const char* what;
        int mode;
        std::string rows;
        int goals;
    };
    for (const Case& c : {
             Case{"Vertical: the top row but its stone, and the captives and large ones below", 0,
                  row({kBlue, kStone, kFire, kGreenPanda, kRedKey, kRed, kBlue}) + row({kBlue, kLargePanda, kLargeKey, kGreenPanda}), 9},
             Case{"Animals: pandas, small and large", 2, row({kBlue, kBlue, kGreenPanda, kGreenPanda, kRed}) + row({kLargePanda, kRed, kGreenPanda}), 4},
             Case{"Key: keys, small and large", 3, row({kRedKey, kBlue, kLargeKey}) + row({kRed, kRedKey}), 3},
             Case{"Rounded: the centre and a captive", 1, rounded, 2},
         }) {
        const std::string text = level(c.mode, c.rows, 30, 99);
        platform::Random random(1);
        const std::optional<editor::LevelDocument> doc = editor::LevelDocument::parse(text, random, nullptr);
        ASSERT_TRUE(doc) << c.what;
        EXPECT_EQ(doc->goalsOnBoard(), c.goals) << c.what << ": the editor's count";
        int checked = 0;
        for (int r = 0; r < doc->rowCount(); ++r)
            for (int code : doc->rows[std::size_t(r)]) checked += isGoalCell(code, r, static_cast<ModeGame>(c.mode));
        EXPECT_EQ(checked, c.goals) << c.what << ": the check's count";
        openLevel(text);
        advance(1.5);
        int live = 0;
        for (ball* b : platform::live(creatorBall::Instance->CreatedBalls)) live += b->ballSpecial();
        EXPECT_EQ(live, c.goals) << c.what << ": on the board";
    }
}

TEST(TargetIcon, ModeIsTheLastModeLineOrZero) {
    EXPECT_EQ(TargetIcon::modeOf("SIZE 11/4\nMODE 2\nLIMIT 0/3\nMODE 3\n"), 3);
    EXPECT_EQ(TargetIcon::modeOf("SIZE 11/4\nLIMIT 0/3\n"), 0);
    // The first line fails because an L stands where the space should be, the second because it
    // begins with a space.
    EXPECT_EQ(TargetIcon::modeOf("MODEL 2\n MODE 1\n"), 0) << "only lines that start with \"MODE \"";
}

// A level number and the page index expected for it; indices start at 0 and -1 means the level has
// no page.
struct TutorialPage {
    int level, page;
};
struct TutorialPages : ::testing::TestWithParam<TutorialPage> {};
TEST_P(TutorialPages, LevelPicksItsPage) { EXPECT_EQ(Tutorial::pageOf(GetParam().level), GetParam().page); }
// In the samples from 1 to 14 the page is the level minus one. Level 15 has none, and 18 gives 16,
// two less than its number. Levels 0 and 19 test both outer ends.
INSTANTIATE_TEST_SUITE_P(Boundaries, TutorialPages,
                         ::testing::Values(TutorialPage{1, 0}, TutorialPage{8, 7}, TutorialPage{9, 8},
                                           TutorialPage{14, 13}, TutorialPage{15, -1}, TutorialPage{18, 16},
                                           TutorialPage{19, -1}, TutorialPage{0, -1}));

TEST_F(Goals, TutorialOfALevelWithoutAPageStepsAsideAndLetsPlay) {
    // The level number has to be stored before the scene opens, since the scene takes its level
    // from there. 19 is one of the levels without a page.
    engine.store().setInt("OpenLevel", 19);
    engine.openScene("game");
    advance(0.5);
    // The status is set to Tutorial through the setter and in the field, so the Playing expected
    // at the end has to come from the frame run after the window is switched on.
    GamePlay::SetGameStatus(GameState::Tutorial);
    GamePlay::Instance->gameStatus = GameState::Tutorial;
    platform::Object* tutorial = engine.findPath("Canvas/Tutorial");
    ASSERT_NE(tutorial, nullptr);
    tutorial->setActive(true);
    frames(1);
    EXPECT_FALSE(tutorial->activeSelf());
    EXPECT_EQ(GamePlay::GameStatus(), GameState::Playing);
}

// A page tells what its level brings: the shipped level holds that piece, and the window shows
// the page's words over a picture of the board that holds it.
TEST_F(Goals, ANewPieceIsExplainedOnTheFirstLevelThatHoldsIt) {
    struct Case {
        int level, code;
        const char* words;
        const char* picture;
    };
    for (const Case& c : {Case{6, 31, "+3", "ball_plus3"}, Case{7, 20, "Stones", "ball_stone"},
                          Case{9, 32, "Fire", "ball_fire"}, Case{14, 33, "Thunder", "ball_thunder"},
                          Case{16, 34, "Water", "ball_water"}, Case{17, 19, "big key", "ball_largekey"}}) {
        const std::optional<std::string> file = engine.resources().loadText("Levels/" + std::to_string(c.level));
        ASSERT_TRUE(file) << c.level;
        EXPECT_THAT(*file, HasSubstr(" " + std::to_string(c.code) + " ")) << c.level;
        engine.store().setInt("OpenLevel", c.level);
        engine.openScene("game");
        advance(0.5);
        platform::Object* tutorial = engine.findPath("Canvas/Tutorial");
        ASSERT_NE(tutorial, nullptr);
        tutorial->setActive(true);
        frames(1);
        EXPECT_TRUE(tutorial->activeSelf()) << c.level;
        EXPECT_THAT(engine.findPath("Canvas/Tutorial/Label")->get<platform::Text>()->text, HasSubstr(c.words)) << c.level;
        std::vector<std::string> drawn;
        for (platform::Object* o : engine.findPath("Canvas/Tutorial/Picture")->children())
            drawn.push_back(o->get<platform::ImageWidget>()->sprite);
        EXPECT_THAT(drawn, ::testing::Contains(std::string(c.picture))) << c.level;
    }
}

TEST_F(Goals, HudGoalIconShowsTheModesPicture) {
    // Mode 3 is also the mode of the large key test, which is why a key picture is expected.
    openLevel(level(3, row({kRed, kRed})));
    frames(2);
    platform::Object* icon = engine.find("TargetsImage");
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->get<platform::SpriteRenderer>()->sprite, "key");
    EXPECT_FLOAT_EQ(icon->position().x, -3);
    EXPECT_FLOAT_EQ(icon->position().y, 6);
}

} // namespace
