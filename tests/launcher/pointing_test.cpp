// Every way of pointing plays: a click whose press and release come within one frame, a finger on
// a touch screen, the keys; each fires toward where it aimed. A second finger, a drag off a button
// and a finger lifted over a window do no harm, and a window that has just opened takes no taps.
#include "support/playScene.h"

#include "bubble/ball.h"
#include "level/LevelData.h"
#include "play/GamePlay.h"
#include "level/creatorBall.h"
#include "launcher/DrawLine.h"
#include "platform/widget.h"
#include "services/Windows.h"
#include "tools/PlayDriver.h"

#include <ostream>
#include <string>

using platform::Vec2;

namespace {

struct Pointing : testsupport::PlayScene {
    tools::PlayDriver driver{engine};
    Pointing() { engine.setLogQuiet(true); }
    void openLevelOne(int width = 540, int height = 960) {
        engine.input().setWindow(width, height, 160);
        ASSERT_TRUE(driver.openLevel(1));
        driver.waitForStillBoard();
    }
    bool play(const std::string& script) {
        const tools::ScriptParse parsed = tools::parseScript(script);
        std::string error;
        return parsed.error.empty() && tools::runScript(driver, parsed.commands, error);
    }
    bool shown(const char* window) {
        const platform::Object* w = engine.findPath(std::string("Canvas/") + window);
        return w && w->activeInHierarchy();
    }
    Vec2 centreOf(const char* path) {
        const platform::Rect r = engine.findPath(std::string("Canvas/") + path)->get<platform::Widget>()->screenRect();
        return {r.x + r.width / 2, r.y + r.height / 2};
    }
    // A point up and to the left of the cannon, on the play field.
    Vec2 leftOfTheCannon() { return engine.worldToScreen(driver.cannonPosition() + Vec2{-2, 3}); }
    bool lineShown() { return DrawLine::Instance && DrawLine::Instance->draw; }
};

struct Way {
    const char* name;
    int width, height;
    const char* script;
};
void PrintTo(const Way& w, std::ostream* os) { *os << w.name; }
struct EveryWayOfPointing : Pointing, ::testing::WithParamInterface<Way> {};

TEST_P(EveryWayOfPointing, FiresTowardItsAimForOneMove) {
    const Way& w = GetParam();
    openLevelOne(w.width, w.height);
    const float moves = LevelData::limitAmountDisplay;
    ASSERT_TRUE(play(w.script));
    ASSERT_EQ(driver.shots().size(), 1u);
    const tools::ShotRecord& shot = driver.shots()[0];
    EXPECT_TRUE(shot.fired);
    EXPECT_LT(shot.angle, -10) << "to the left, where it aimed";
    ASSERT_TRUE(shot.predicted.has_value()) << "the ghost showed where it goes";
    EXPECT_EQ(shot.rest, shot.predicted);
    EXPECT_EQ(LevelData::limitAmountDisplay, moves - 1);
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, EveryWayOfPointing,
    ::testing::Values(Way{"AClickWithinOneFrame", 540, 960, "click 60 300\n"},
                      // The 3:4 screen stands in the middle of the window, 370 pixels in.
                      Way{"AClickInALandscapeWindow", 1280, 720, "click 430 250\n"},
                      Way{"AFingerHeldAndLifted", 540, 960, "touch 60 300 0.2\n"},
                      Way{"TheKeys", 540, 960, "key left 0.6\nkey space\n"},
                      Way{"TheOtherKeys", 540, 960, "key a 0.6\nkey return\n"}),
    [](const ::testing::TestParamInfo<Way>& p) { return std::string(p.param.name); });

TEST_F(Pointing, AClickBelowTheCannonsPivotDoesNothing) {
    openLevelOne();
    const float moves = LevelData::limitAmountDisplay;
    ASSERT_TRUE(play("click 270 950\nwait 1\n"));
    EXPECT_TRUE(driver.shots().empty());
    EXPECT_EQ(LevelData::limitAmountDisplay, moves);
}

TEST_F(Pointing, OnlyTheFirstFingerAims) {
    openLevelOne();
    platform::Input& in = engine.input();
    const Vec2 aim = leftOfTheCannon();
    in.touchDown(1, aim);
    frames(2);
    const float moves = LevelData::limitAmountDisplay;
    // A second finger comes and goes elsewhere: it neither turns the cannon nor fires.
    const Vec2 elsewhere = engine.worldToScreen(driver.cannonPosition() + Vec2{2, 3});
    in.touchDown(2, elsewhere);
    in.touchMove(2, elsewhere + Vec2{10, 0});
    frames(2);
    in.touchUp(2, elsewhere);
    frames(20);
    EXPECT_EQ(LevelData::limitAmountDisplay, moves) << "the second finger fired";
    EXPECT_TRUE(lineShown()) << "the first finger still aims";
    in.touchUp(1, aim);
    frames(30);
    EXPECT_EQ(LevelData::limitAmountDisplay, moves - 1) << "the first finger's release fires";
}

TEST_F(Pointing, ALiftedFingerTakesTheLineAwayAlsoOverTheWindowItPausedFor) {
    openLevelOne();
    platform::Input& in = engine.input();
    in.pointerDown(leftOfTheCannon());
    frames(3);
    ASSERT_TRUE(lineShown());
    engine.back();  // Escape: the pause window
    frames(2);
    ASSERT_TRUE(shown("PanelPauseMenu"));
    in.pointerUp(centreOf("PanelPauseMenu"));
    frames(2);
    engine.back();  // Escape again: back to the level, the finger up
    for (int i = 0; i < 60 && shown("PanelPauseMenu"); ++i) frames(1);
    ASSERT_FALSE(shown("PanelPauseMenu"));
    frames(30);
    EXPECT_FALSE(lineShown());
    EXPECT_EQ(creatorBall::Instance->ballGPS->position().x, -999) << "the ghost left with the line";
}

TEST_F(Pointing, ADragThatStartsOnABoostButtonAndLeavesItAims) {
    openLevelOne();
    platform::Input& in = engine.input();
    const float moves = LevelData::limitAmountDisplay;
    in.pointerDown(centreOf("Boosts/ThunderHBallBoostButton"));
    frames(2);
    in.pointerMove(leftOfTheCannon());
    frames(3);
    EXPECT_TRUE(lineShown());
    in.pointerUp(leftOfTheCannon());
    frames(40);
    EXPECT_EQ(LevelData::limitAmountDisplay, moves - 1) << "fired";
    EXPECT_EQ(windows::top(engine), nullptr) << "no boost offer";
}

TEST_F(Pointing, AWindowThatHasJustOpenedTakesNoTaps) {
    openLevelOne();
    engine.back();
    frames(1);
    ASSERT_TRUE(shown("PanelPauseMenu"));
    auto tap = [&](Vec2 at) {
        engine.input().pointerDown(at);
        engine.input().pointerUp(at);
        frames(2);
    };
    tap(centreOf("PanelPauseMenu/Quit"));
    EXPECT_FALSE(shown("PanelQuit")) << "a tap meant for the board before the window came";
    advance(0.3);
    tap(centreOf("PanelPauseMenu/Quit"));
    EXPECT_TRUE(shown("PanelQuit"));
}

TEST_F(Pointing, TheKeysSwapAndWorkTheWindowInFront) {
    openLevelOne();
    const platform::Ref<ball> current = platform::ref(driver.currentBubble()), next = platform::ref(driver.nextBubble());
    ASSERT_TRUE(play("key tab\nwait 0.5\n"));
    EXPECT_TRUE(driver.currentBubble() == next.get() && driver.nextBubble() == current.get()) << "Tab swaps";
    ASSERT_TRUE(play("key s\nwait 0.5\n"));
    EXPECT_TRUE(driver.currentBubble() == current.get()) << "S swaps back";
    // Escape pauses; the arrows choose a button of the window, Return presses it.
    ASSERT_TRUE(play("key escape\nwait 0.4\n"));
    ASSERT_TRUE(shown("PanelPauseMenu"));
    const platform::Object& resume = *engine.findPath("Canvas/PanelPauseMenu/Resume");
    for (int i = 0; i < 12 && resume.localScale().x <= 1; ++i) ASSERT_TRUE(play("key down\n"));
    ASSERT_GT(resume.localScale().x, 1) << "Resume never chosen";
    ASSERT_TRUE(play("key return\nwait 0.5\n"));
    EXPECT_FALSE(shown("PanelPauseMenu"));
    EXPECT_EQ(GamePlay::GameStatus(), GameState::Playing);
    // Back in play Space fires again, straight up where the cannon stands.
    const float moves = LevelData::limitAmountDisplay;
    ASSERT_TRUE(play("key space\n"));
    EXPECT_EQ(LevelData::limitAmountDisplay, moves - 1);
}

} // namespace
