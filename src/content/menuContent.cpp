/*
 * Builds the play scene's windows and the pieces that other window builders reuse. Each window is
 * a group with its own AnimationManager, built once, left inactive and later opened by its object
 * name, as the pause window does with "PanelQuit" and "PanelRestart". Button presses pass through
 * onClick to a method of that controller, and handlers hold Refs, which they look up again at each
 * press. The order of the calls in buildPlayMenus matters, since later children are drawn over
 * earlier ones.
 */
#include "content/menuContent.h"

#include "content/shopContent.h"
#include "content/widgets.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "services/TextManager.h"
#include "ui/AnimationManager.h"
#include "ui/AudioSettingsUI.h"
#include "ui/BackKey.h"
#include "ui/BackgroundMusic.h"
#include "ui/Counter.h"
#include "ui/PauseOnEnable.h"

#include <functional>

namespace content {

namespace {

using platform::Color;
using platform::Object;

constexpr Color kCream = Color::hex(0xfff6e0);
constexpr Color kInk = Color::hex(0x3a3050);
constexpr Color kGold = Color::hex(0xffd64a);
// Leaves 40 units free on each side of the 540-unit group that a window lives in.
constexpr float kWindowWidth = 460;
constexpr platform::Vec2 kButton{290, 96};
constexpr float kSwitchSize = 86;

} // namespace

// A window under "Canvas": a dimmed backdrop over the whole screen, the panel, a ribbon title,
// and its controller. Hidden until the game opens it.
AnimationManager& window(Object& canvas, const char* name, const char* title, float height) {
    // The shade is four times the group's 540 by 960 each way, so it still covers a canvas that is
    // wider or taller than the group. The ribbon and title are placed from the height: for 700
    // they sit at 336 and 342, across the panel's top edge at 350.
    Object& w = ui::group(canvas, name, {{0.5f, 0.5f}, {0, 0}, {540, 960}});
    ui::image(w, "Shade", "", {{0.5f, 0.5f}, {0, 0}, {2160, 3840}}, Color::hex(0x000000, 0.5f));
    ui::image(w, "Panel", "panel", {{0.5f, 0.5f}, {0, 0}, {kWindowWidth, height}});
    ui::image(w, "Ribbon", "ribbon", {{0.5f, 0.5f}, {0, height / 2 - 14}, {400, 90}}).hitTarget = false;
    ui::text(w, "Title", title, {{0.5f, 0.5f}, {0, height / 2 - 8}, {330, 56}}, 36).hitTarget = false;
    auto& controller = w.add<AnimationManager>();
    // Callers go on adding children and components to the window after it has been switched off
    // here.
    w.setActive(false);
    return controller;
}

// The handler looks its controller up at each press, so a press after the controller has gone does
// nothing. The action is copied and runs long after the builder has returned, so it must capture
// by value; a reference to a builder's local would dangle.
void onClick(platform::Button& button, AnimationManager& controller, std::function<void(AnimationManager&)> action) {
    const platform::Ref<AnimationManager> owner = platform::ref(controller);
    button.onClick.subscribe([owner, action] {
        if (AnimationManager* c = owner.get()) action(*c);
    });
}

// A heart or gem with the player's count beside it.
void counter(Object& parent, const char* name, const char* icon, float x, float y) {
    ui::image(parent, std::string(name) + "Icon", icon, {{0.5f, 0.5f}, {x, y}, {58, 58}}).hitTarget = false;
    auto& count = ui::text(parent, name, "0", {{0.5f, 0.5f}, {x + 66, y}, {80, 50}, {0.5f, 0.5f}}, 34, kGold);
    count.hitTarget = false;
    // Counter is given no setting here, so the object's name is what tells a count of lives from a
    // count of gems. The "0" is only the starting text.
    count.object().add<Counter>();
}

// A round switch with its "off" mark as its first child and a caption under it.
void settingSwitch(Object& parent, AnimationManager& controller, const char* name, const char* icon, const char* caption,
                   float x, float y, void (AnimationManager::*toggle)(Object&)) {
    auto& button = ui::button(parent, name, icon, "", {{0.5f, 0.5f}, {x, y}, {kSwitchSize, kSwitchSize}});
    auto& off = ui::image(button.object(), "Off", "iconOff", {{0.5f, 0.5f}, {0, 0}, {kSwitchSize, kSwitchSize}});
    off.hitTarget = false;
    // The mark starts hidden, so the switch reads as on until something shows it.
    off.object().setActive(false);
    button.object().add<AudioSettingsUI>();
    ui::text(parent, std::string(name) + "Caption", caption, {{0.5f, 0.5f}, {x, y - 62}, {130, 32}}, 22, kInk, true)
        .outlineWidth = 0;
    const platform::Ref<Object> mark = platform::ref(off.object());
    // The method to call arrives as a member pointer, so one helper serves sound, music and
    // symbols. The mark is looked up at press time like the controller, and the toggle is skipped
    // if either is gone.
    onClick(button, controller, [mark, toggle](AnimationManager& c) {
        if (Object* m = mark.get()) (c.*toggle)(*m);
    });
}

namespace {

void buildPause(Object& canvas) {
    constexpr float kHeight = 700;
    AnimationManager& c = window(canvas, "PanelPauseMenu", "Paused", kHeight);
    Object& w = c.object();
    auto& pause = w.add<PauseOnEnable>();
    const platform::Ref<PauseOnEnable> keeper = platform::ref(pause);
    // Shared by "Resume" and the close button, so both leave the pause the same way: PauseOnEnable
    // is told first, then the window closes.
    auto resume = [keeper](AnimationManager& m) {
        m.PlaySoundButton();
        if (PauseOnEnable* p = keeper.get()) p->OnPressResume();
        m.CloseMenu(true);
    };
    counter(w, "Lifes", "heart", -130, 240);
    counter(w, "Gems", "gem", 40, 240);
    // The three buttons stand 110 apart and are 96 high, which leaves a gap of 14 between them.
    onClick(ui::button(w, "Resume", "button", "Resume", {{0.5f, 0.5f}, {0, 135}, kButton}, 34), c, resume);
    // A restart costs a life: it asks first, as leaving does.
    onClick(ui::button(w, "Restart", "buttonOrange", "Restart", {{0.5f, 0.5f}, {0, 25}, kButton}, 34), c,
            [](AnimationManager& m) { m.Open("PanelRestart"); });
    onClick(ui::button(w, "Quit", "buttonRed", "Quit level", {{0.5f, 0.5f}, {0, -85}, kButton}, 32), c,
            [](AnimationManager& m) { m.Open("PanelQuit"); });
    settingSwitch(w, c, "SoundOff", "iconSound", "Sound", -125, -190, &AnimationManager::SoundOff);
    settingSwitch(w, c, "MusicOff", "iconMusic", "Music", 0, -190, &AnimationManager::MusicOff);
    settingSwitch(w, c, "SymbolsOff", "iconSymbols", "Symbols", 125, -190, &AnimationManager::SymbolsOff);
    // Centred at (200, 330), the 76-unit button reaches 8 units past the panel's right edge at 230
    // and 18 above its top at 350.
    onClick(ui::button(w, "Close", "buttonClose", "", {{0.5f, 0.5f}, {200, kHeight / 2 - 20}, {76, 76}}), c, resume);
    auto& keys = ui::text(w, "Keys", "\u2190 \u2192 or A D aim   Space fire   Tab swap\nEsc pause   a gamepad: stick, A, B, X",
                          {{0.5f, 0.5f}, {0, -300}, {440, 56}}, 19, kInk);
    keys.outlineWidth = 0;
    keys.hitTarget = false;
}

// A question about a life over the pause window: the heart, what the answer costs, the doing
// button on the left and "Stay" on the right.
struct Question {
    // The name is the window's object name, which Open must be given; button is the object name of
    // the doing button, and caption is what the player reads on it.
    const char *name, *title, *note, *button, *sprite, *caption;
    void (AnimationManager::*act)();
    // Kept last with a default, so that a question about a life can leave it out.
    const char* picture = "heart";  // over the note
};

void buildQuestion(Object& canvas, const Question& q) {
    constexpr float kHeight = 430;
    AnimationManager& c = window(canvas, q.name, q.title, kHeight);
    Object& w = c.object();
    ui::image(w, "Heart", q.picture, {{0.5f, 0.5f}, {0, 90}, {80, 80}}).hitTarget = false;
    auto& note = ui::text(w, "Note", q.note, {{0.5f, 0.5f}, {0, 5}, {380, 80}}, 26, kInk);
    note.outlineWidth = 0;
    note.hitTarget = false;
    // Copied out because q is a temporary in the callers; the handler outlives it and may not
    // refer to it.
    const auto act = q.act;
    onClick(ui::button(w, q.button, q.sprite, q.caption, {{0.5f, 0.5f}, {-100, -120}, {180, 86}}, 30), c,
            [act](AnimationManager& m) { (m.*act)(); });
    onClick(ui::button(w, "Stay", "button", "Stay", {{0.5f, 0.5f}, {100, -120}, {180, 86}}, 30), c,
            [](AnimationManager& m) { m.CloseMenu(true); });
}

void buildQuit(Object& canvas) {
    buildQuestion(canvas, {"PanelQuit", "Leave level?", AnimationManager::kQuitGivesLifeBack, "Leave",
                           "buttonRed", "Leave", &AnimationManager::Quit});
}

} // namespace

// Escape on the map asks before the game ends.
void buildLeaveGame(Object& canvas) {
    buildQuestion(canvas, {"PanelLeaveGame", "Leave the game?", "Your progress is saved.", "Leave", "buttonRed", "Leave",
                           &AnimationManager::Quit, "smallpanda"});
}

namespace {

// A restart costs a life: it asks first, as leaving does.
void buildRestart(Object& canvas) {
    buildQuestion(canvas, {"PanelRestart", "Restart level?", "Starting again\ncosts one life.", "Restart",
                           "buttonOrange", "Restart", &AnimationManager::Restart});
}

void buildGameOver(Object& canvas) {
    constexpr float kHeight = 560;
    AnimationManager& c = window(canvas, "MenuGameOver", "Level failed", kHeight);
    Object& w = c.object();
    auto& lost = ui::text(w, "Reason", "Out of moves", {{0.5f, 0.5f}, {0, 170}, {380, 50}}, 30, kInk);
    lost.outlineWidth = 0;
    lost.hitTarget = false;
    ui::text(w, "ScoreLabel", "SCORE", {{0.5f, 0.5f}, {0, 100}, {200, 34}}, 24, kCream).hitTarget = false;
    auto& score = ui::text(w, "ScoreGameOver", "0", {{0.5f, 0.5f}, {0, 50}, {300, 60}}, 46, kGold);
    score.hitTarget = false;
    score.object().add<TextObject>().nameText = "ScoreGameOver";
    counter(w, "Lifes", "heart", -40, -35);
    auto& retry = ui::button(w, "Play", "button", "Retry", {{0.5f, 0.5f}, {0, -150}, kButton}, 34);
    ui::image(retry.object(), "Heart", "heart", {{0.5f, 0.5f}, {105, 6}, {46, 46}}).hitTarget = false;
    onClick(retry, c, [](AnimationManager& m) { m.Play(); });
    onClick(ui::button(w, "Close", "buttonClose", "", {{0.5f, 0.5f}, {200, kHeight / 2 - 20}, {76, 76}}), c,
            [](AnimationManager& m) { m.CloseMenu(true); });
}

void buildPauseButton(Object& canvas) {
    // Bottom left, clear of the launcher and its swap control.
    auto& button = ui::button(canvas, "PauseButton", "buttonPause", "", {{0, 0}, {52, 52}, {76, 76}});
    // getOrAdd gives the canvas a single BackKey whichever of this function and buildPlayMenus
    // asks first.
    const platform::Ref<BackKey> back = platform::ref(canvas.getOrAdd<BackKey>());
    button.onClick.subscribe([back] {
        if (BackKey* b = back.get()) b->OpenPause();
    });
}

} // namespace

// The music is created before the canvas is looked up, so a scene without "Canvas" still gets it
// but no menus. The quit and restart questions come after the pause window they open over, and the
// loading window comes last to cover them all.
void buildPlayMenus(platform::Engine& e) {
    Object& music = e.create("Music");
    music.add<platform::AudioSource>().clip = "music";
    music.add<BackgroundMusic>();
    Object* canvas = e.find("Canvas");
    if (!canvas) return;
    canvas->getOrAdd<BackKey>();
    buildPauseButton(*canvas);
    buildPause(*canvas);
    buildQuit(*canvas);
    buildRestart(*canvas);
    buildGameOver(*canvas);
    buildShops(*canvas);
    buildLoadingWindow(*canvas);
}

} // namespace content
