// The play scene's menus: pausing by Escape and by the pause button, the top window closing
// first, restart and quit with their lives, the settings switches, and a level started from the
// level-start window.
#include "menuLevel.h"

#include "level/ColorBallScript.h"
#include "play/GamePlay.h"
#include "play/mainscript.h"
#include "platform/audio.h"
#include "platform/render.h"
#include "platform/store.h"
#include "platform/widget.h"
#include "profile/InitScript.h"
#include "services/SoundBase.h"
#include "services/Windows.h"
#include "tools/PlayDriver.h"
#include "ui/AnimationManager.h"

using testsupport::bubbleAt;
using testsupport::PlayScene;
using testsupport::row;

namespace {

// Tests drive the pause window through its own controls and read the outcome from what is on show,
// from GamePlay's status and from the engine's store. The helpers look everything up again on each
// call, because restarting or quitting replaces the scene in the middle of a test.
struct Menus : MenuLevel {
    std::string top() {
        // No open window gives an empty string, so a test can compare with "" to check that
        // everything is closed.
        platform::Object* w = windows::top(engine);
        return w ? w->name() : "";
    }
    GameState status() { return GamePlay::GameStatus(); }
    int lives() { return engine.store().getInt("Lifes"); }
    void setLives(int n) { engine.store().setInt("Lifes", n); }
    // The first child of a switch is the mark drawn on it, active while that setting is off. The
    // control must exist, since the path is followed without a check.
    platform::Object& mark(const char* control) { return *engine.findPath(std::string("Canvas/PanelPauseMenu/") + control)->child(0); }
    platform::AudioSource& music() { return *engine.find("Music")->get<platform::AudioSource>(); }
};

TEST_F(Menus, EscapeAndThePauseButtonPauseTheLevelAndResumeIt) {
    engine.back();
    frames(1);
    EXPECT_TRUE(shown("PanelPauseMenu"));
    EXPECT_EQ(status(), GameState::Pause);
    EXPECT_EQ(engine.findPath("Canvas/PanelPauseMenu/Lifes")->get<platform::Text>()->text, "5");
    EXPECT_EQ(engine.findPath("Canvas/PanelPauseMenu/Gems")->get<platform::Text>()->text, "50");
    // A finger on the board beside the window, over the dimmed backdrop.
    ball* waiting = driver.currentBubble();
    // The finger is held for 0.2 seconds and then lifted, which would normally shoot. The waiting
    // bubble was remembered beforehand, so the check is on that very bubble, half a second after
    // the release.
    driver.aimAt({-3.3f, 2});
    advance(0.2);
    driver.release();
    advance(0.5);
    EXPECT_FALSE(waiting->launched) << "nothing is shot while paused";

    engine.back();
    // Opening is checked at once, but closing is given 0.6 seconds before the window must be gone
    // and the status back to Playing.
    advance(0.6);
    EXPECT_FALSE(shown("PanelPauseMenu"));
    EXPECT_EQ(status(), GameState::Playing);

    ASSERT_TRUE(driver.tap("PauseButton"));
    EXPECT_TRUE(shown("PanelPauseMenu"));
    EXPECT_EQ(status(), GameState::Pause);
    ASSERT_TRUE(driver.tap("PanelPauseMenu/Resume"));
    advance(0.6);
    EXPECT_FALSE(shown("PanelPauseMenu"));
    EXPECT_EQ(status(), GameState::Playing);
    // A real shot shows that input is accepted again, which the status alone would not prove.
    EXPECT_TRUE(driver.shoot(0).fired);
}

TEST_F(Menus, EscapeClosesTheWindowOnTopFirst) {
    engine.back();
    ASSERT_TRUE(driver.tap("PanelPauseMenu/Quit"));
    EXPECT_EQ(top(), "PanelQuit");
    // The driver's report has to name the same window as windows::top. The text is matched
    // exactly, including the space after the colon.
    EXPECT_NE(driver.reportJson().find("\"window\": \"PanelQuit\""), std::string::npos);

    // One press closes one window: this one takes PanelQuit and leaves the pause window, and the
    // next takes that and resumes the level.
    engine.back();
    advance(0.6);
    EXPECT_FALSE(shown("PanelQuit"));
    EXPECT_TRUE(shown("PanelPauseMenu"));
    EXPECT_EQ(status(), GameState::Pause) << "the level stays paused under the pause window";

    engine.back();
    advance(0.6);
    EXPECT_EQ(top(), "");
    EXPECT_EQ(status(), GameState::Playing);
}

TEST_F(Menus, RestartAsksThenCostsALifeAndNeedsOne) {
    setLives(3);
    // The reference turns false once its object is destroyed, so it tells a reopened level from
    // the same one still running, which comparing Instance with null could not.
    platform::Ref<mainscript> before = platform::ref(mainscript::Instance);
    engine.back();
    ASSERT_TRUE(driver.tap("PanelPauseMenu/Restart"));
    EXPECT_EQ(top(), "PanelRestart") << "it asks first";
    EXPECT_EQ(lives(), 3);
    // Staying must be free: the count is still 3 here and drops to 2 only when the restart is
    // confirmed.
    ASSERT_TRUE(driver.tap("PanelRestart/Stay"));
    EXPECT_EQ(top(), "PanelPauseMenu");
    EXPECT_EQ(status(), GameState::Pause) << "still paused under the pause window";
    EXPECT_EQ(lives(), 3);
    EXPECT_TRUE(before);
    ASSERT_TRUE(driver.tap("PanelPauseMenu/Restart"));
    ASSERT_TRUE(driver.tap("PanelRestart/Restart"));
    EXPECT_EQ(lives(), 2);
    EXPECT_FALSE(before) << "the level was opened again";
    ASSERT_NE(mainscript::Instance, nullptr);
    EXPECT_EQ(mainscript::Instance->currentLevel, kTestLevel);

    frames(5);
    setLives(0);
    // Taken again because the first reference belonged to the level that the restart replaced. It
    // must stay true this time, as zero lives buy no restart.
    before = platform::ref(mainscript::Instance);
    engine.back();
    ASSERT_TRUE(driver.tap("PanelPauseMenu/Restart"));
    ASSERT_TRUE(driver.tap("PanelRestart/Restart"));
    EXPECT_EQ(lives(), 0);
    EXPECT_TRUE(before) << "no life, no restart";
    EXPECT_TRUE(shown("PanelPauseMenu"));
}

TEST_F(Menus, QuittingALevelGivesBackOnlyTheLifeItCost) {
    struct Case {
        const char* how;
        int start;
        bool restart;  // from the pause window first: a life spent on this level
        int after;
    };
    // A straight opening costs nothing, so quitting leaves 3. A restart goes from 3 to 2 and
    // quitting returns it to 3; at the cap it goes from 5 to 4 and back to 5.
    for (Case c : {Case{"opened straight, as by --level", 3, false, 3}, Case{"restarted", 3, true, 3},
                   Case{"restarted at the cap", 5, true, 5}}) {
        // The previous round ended on the map, where no level is running, so later rounds open one
        // first.
        if (!mainscript::Instance) {
            ASSERT_TRUE(driver.openLevel(kTestLevel));
        }
        // Set after the level is open, so that nothing done while opening it can shift the
        // starting count.
        setLives(c.start);
        if (c.restart) {
            engine.back();
            ASSERT_TRUE(driver.tap("PanelPauseMenu/Restart"));
            ASSERT_TRUE(driver.tap("PanelRestart/Restart"));
            frames(5);
        }
        // Taken after the optional restart, so it follows the level being quit and not the one the
        // restart replaced.
        platform::Ref<mainscript> before = platform::ref(mainscript::Instance);
        engine.back();
        ASSERT_TRUE(driver.tap("PanelPauseMenu/Quit"));
        // The question promises a life back only where one was spent.
        const std::string note = engine.findPath("Canvas/PanelQuit/Note")->get<platform::Text>()->text;
        EXPECT_EQ(note, c.restart ? AnimationManager::kQuitGivesLifeBack : AnimationManager::kQuitTookNoLife) << c.how;
        ASSERT_TRUE(driver.tap("PanelQuit/Leave"));
        EXPECT_EQ(lives(), c.after) << c.how;
        EXPECT_FALSE(before) << "the level was left";
        EXPECT_EQ(engine.scene().name(), "map");
        frames(5);
    }
}

TEST_F(Menus, SoundAndMusicSwitchesAreStoredAndObeyedInTheNextLevelToo) {
    engine.back();
    ASSERT_TRUE(driver.tap("PanelPauseMenu/SoundOff"));
    ASSERT_TRUE(driver.tap("PanelPauseMenu/MusicOff"));
    // The default of -1 tells a switch that was never stored from one stored as 0.
    EXPECT_FLOAT_EQ(engine.store().getFloat("Sound", -1), 0);
    EXPECT_FLOAT_EQ(engine.store().getFloat("Music", -1), 0);
    EXPECT_TRUE(mark("SoundOff").activeSelf());
    EXPECT_TRUE(mark("MusicOff").activeSelf());
    EXPECT_FLOAT_EQ(music().volume, 0);
    // Cleared so that sounds made by the taps above don't count; only the effect played next could
    // fill it.
    engine.audio().clearHistory();
    SoundBase::Instance->PlayOneShotSound(3);
    EXPECT_TRUE(engine.audio().history().empty()) << "effects are silent";

    // Opening the scene again checks that the settings outlast the level in which they were
    // switched.
    engine.openScene("game");
    frames(3);
    EXPECT_FLOAT_EQ(SoundBase::Instance->volume, 0);
    EXPECT_FLOAT_EQ(music().volume, 0);
    engine.back();
    frames(1);
    EXPECT_TRUE(mark("SoundOff").activeSelf()) << "the window shows the stored switches";
    EXPECT_TRUE(mark("MusicOff").activeSelf());

    // The same control switches both ways: a second tap stores 1, hides the mark and lets the same
    // effect reach the history.
    ASSERT_TRUE(driver.tap("PanelPauseMenu/SoundOff"));
    EXPECT_FLOAT_EQ(engine.store().getFloat("Sound", -1), 1);
    EXPECT_FALSE(mark("SoundOff").activeSelf());
    engine.audio().clearHistory();
    SoundBase::Instance->PlayOneShotSound(3);
    EXPECT_FALSE(engine.audio().history().empty());
}

TEST_F(Menus, TheSymbolsSwitchRepaintsTheBoardAndIsKept) {
    // Looks the bubble up on each call, so every check sees the sprite the cell has at that
    // moment.
    auto face = [] { return bubbleAt(0, 0)->object().get<platform::SpriteRenderer>()->sprite; };
    ASSERT_EQ(face(), "ball_blue");
    engine.back();
    ASSERT_TRUE(driver.tap("PanelPauseMenu/SymbolsOff"));
    EXPECT_EQ(face(), "ball_blue_plain");
    EXPECT_EQ(engine.store().getInt("Symbols", -1), 0);
    EXPECT_TRUE(mark("SymbolsOff").activeSelf());
    ASSERT_TRUE(driver.tap("PanelPauseMenu/SymbolsOff"));
    EXPECT_EQ(face(), "ball_blue");
    EXPECT_EQ(engine.store().getInt("Symbols", -1), 1);
}

// A stand-in level map: the level-start window with its controller, and the profile.
void buildMap(platform::Engine& e) {
    platform::Object& canvas = e.create("Canvas");
    canvas.add<platform::Canvas>();
    platform::Object& menu = e.create("MenuPlay", &canvas);
    // The window is not closed here, yet the test expects it inactive after two frames.
    menu.add<platform::Widget>();
    menu.add<AnimationManager>();
    e.create("InitScript").add<InitScript>();
}

// Built on PlayScene directly, because the test brings its own map and lets Play open the level.
struct LevelStart : PlayScene {};

TEST_F(LevelStart, AChosenLevelOpensItsWindowOnceAndPlayTakesALifeIntoIt) {
    engine.registerScene("map", buildMap);
    engine.openScene("map");
    frames(2);
    platform::Object* menu = engine.findPath("Canvas/MenuPlay");
    ASSERT_FALSE(menu->activeSelf()) << "the map starts with the window closed";
    // One click records the choice in three places that must agree: the store,
    // InitScript::openLevel and the target LevelData gives for level 12.
    InitScript::Instance->OnLevelClicked(nullptr, {12});
    EXPECT_TRUE(menu->activeSelf());
    EXPECT_EQ(engine.store().getInt("OpenLevel"), 12);
    EXPECT_EQ(InitScript::openLevel, 12);
    EXPECT_EQ(InitScript::Instance->currentTarget, LevelData::GetTarget(12));

    InitScript::Instance->OnLevelClicked(nullptr, {13});
    EXPECT_EQ(engine.store().getInt("OpenLevel"), 12) << "ignored while the window is shown";

    const int livesBefore = engine.store().getInt("Lifes");
    menu->get<AnimationManager>()->Play();
    frames(2);
    EXPECT_EQ(engine.store().getInt("Lifes"), livesBefore - 1);
    EXPECT_EQ(engine.scene().name(), "game");
    ASSERT_NE(mainscript::Instance, nullptr);
    EXPECT_EQ(mainscript::Instance->currentLevel, 12);
}

} // namespace
