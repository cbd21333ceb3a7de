#include "content/hudContent.h"

#include "content/widgets.h"
#include "level/LevelData.h"
#include "play/GamePlay.h"
#include "play/LevelBonusManager.h"
#include "play/mainscript.h"
#include "platform/engine.h"
#include "platform/store.h"
#include "ui/AnimationManager.h"
#include "ui/Counter.h"
#include "ui/FloatingLabel.h"
#include "ui/SoundBase.h"
#include "ui/TextManager.h"

namespace content {

namespace {

using platform::Color;
using platform::Engine;
using platform::Object;
using ui::Place;

constexpr Color kGold = Color::hex(0xffd64a);
constexpr Color kCream = Color::hex(0xfff6e0);
constexpr float kHudHeight = 92;

TextObject& named(platform::Text& t, const char* name) {
    auto& n = t.object().add<TextObject>();
    n.nameText = name;
    return n;
}

// Plays the next level; the level map takes this over once it exists.
void buildHud(Object& canvas) {
    Object& bar = ui::group(canvas, "HUD", {{0.5f, 1}, {0, 0}, {540, kHudHeight}, {0.5f, 1}});
    ui::image(bar, "Backing", "", {{0.5f, 0.5f}, {0, 0}, {540, kHudHeight}}, Color::hex(0x1d2b57, 0.55f)).hitTarget =
        false;

    // The goal icon is a world sprite at the top left; its count stands beside it.
    ui::text(bar, "GoalLabel", "GOAL", {{0, 0.5f}, {100, 22}, {110, 26}}, 18, kCream).hitTarget = false;
    auto& target = ui::text(bar, "Target", "0/0", {{0, 0.5f}, {100, -12}, {120, 46}}, 34, kGold);
    target.hitTarget = false;
    named(target, "Target");

    ui::text(bar, "MovesLabel", "MOVES", {{1, 0.5f}, {-62, 22}, {110, 26}}, 18, kCream).hitTarget = false;
    auto& moves = ui::text(bar, "Moves", "0", {{1, 0.5f}, {-62, -12}, {110, 46}}, 40, kGold);
    moves.hitTarget = false;
    moves.object().add<Counter>();

    auto& score = ui::text(bar, "Scores", "0", {{0.5f, 0.5f}, {0, 18}, {220, 40}}, 32);
    score.hitTarget = false;
    named(score, "Scores");
    ui::image(bar, "ScoreBarFrame", "scoreBarFrame", {{0.5f, 0.5f}, {0, -20}, {260, 30}}).hitTarget = false;
    auto& fill = ui::image(bar, "ScoreBarFill", "scoreBarFill", {{0.5f, 0.5f}, {-121, -20}, {242, 20}, {0, 0.5f}});
    fill.hitTarget = false;
    fill.object().add<ProgressBarScript>();
}

void buildComplete(Object& canvas) {
    Object& window = ui::group(canvas, "MenuComplete", {{0.5f, 0.5f}, {0, 0}, {540, 960}});
    ui::image(window, "Shade", "", {{0.5f, 0.5f}, {0, 0}, {1080, 1920}}, Color::hex(0x000000, 0.45f));
    ui::image(window, "Panel", "panel", {{0.5f, 0.5f}, {0, 0}, {440, 510}});
    ui::image(window, "Ribbon", "ribbon", {{0.5f, 0.5f}, {0, 235}, {400, 90}});
    ui::text(window, "Title", "Level Complete!", {{0.5f, 0.5f}, {0, 240}, {380, 60}}, 36);
    for (int i = 0; i < 3; ++i)
        ui::image(window, "Star" + std::to_string(i + 1), "starEmpty",
                  {{0.5f, 0.5f}, {float(i - 1) * 110, i == 1 ? 130.0f : 110.0f}, {100, 100}});
    auto& score = ui::text(window, "Score", "0", {{0.5f, 0.5f}, {0, 10}, {360, 60}}, 44, kGold);
    named(score, "Scores");
    auto& next = ui::button(window, "Continue", "button", "Continue", {{0.5f, 0.5f}, {0, -150}, {260, 94}});
    Engine& e = canvas.engine();
    next.onClick.subscribe([&e] {
        mainscript* m = mainscript::Instance;
        if (!m) return;
        // Every seventh level first hands out its bonus, once; its window then moves on.
        LevelBonusManager* bonus = LevelBonusManager::instance;
        if (bonus && bonus->CheckStageSpecial() && !bonus->CheckBonusReceived(LevelBonusManager::currentLevel)) {
            e.store().setInt("OpenLevel", m->currentLevel + 1);
            if (platform::Object* complete = e.findPath("Canvas/MenuComplete")) complete->setActive(false);
            bonus->VisibleBonusScene(true);
            return;
        }
        // Back to the map, where the next level unlocks and its start window opens.
        AnimationManager::LoadMap(e);
    });
    window.setActive(false);
}

void buildPreGameOver(Object& canvas) {
    Object& window = ui::group(canvas, "MenuPreGameOver", {{0.5f, 0.5f}, {0, 0}, {540, 960}});
    ui::image(window, "Shade", "", {{0.5f, 0.5f}, {0, 0}, {1080, 1920}}, Color::hex(0x000000, 0.45f));
    ui::image(window, "Panel", "panel", {{0.5f, 0.5f}, {0, 0}, {440, 510}});
    ui::text(window, "Title", "Out of moves!", {{0.5f, 0.5f}, {0, 200}, {380, 60}}, 38);
    // The offer panel: its third child is the gems continue, its fourth the rewarded-video one.
    Object& offer = ui::group(window, "Offer", {{0.5f, 0.5f}, {0, 0}, {420, 320}});
    ui::text(offer, "Question", "Keep playing?", {{0.5f, 0.5f}, {0, 90}, {380, 50}}, 30, kCream);
    ui::image(offer, "Icon", "heart", {{0.5f, 0.5f}, {0, 20}, {70, 70}});
    auto& more = ui::button(offer, "BuyMoreBall", "buttonOrange", "+5 moves", {{0.5f, 0.5f}, {-2, -85}, {250, 90}});
    ui::image(more.object(), "Gem", "gem", {{0.5f, 0.5f}, {150, 4}, {52, 52}}).hitTarget = false;
    ui::text(more.object(), "Price", "8", {{0.5f, 0.5f}, {150, -30}, {60, 34}}, 26, kGold).hitTarget = false;
    ui::button(offer, "WatchVideo", "button", "Watch video", {{0.5f, 0.5f}, {0, -180}, {250, 90}}, 26);
    auto& close = ui::button(window, "Close", "buttonClose", "", {{0.5f, 0.5f}, {195, 230}, {76, 76}});
    // Gems buy five more moves; closing the offer gives the level up.
    const platform::Ref<AnimationManager> controller = platform::ref(window.add<AnimationManager>());
    more.onClick.subscribe([controller] {
        if (AnimationManager* c = controller.get()) c->Play();
    });
    close.onClick.subscribe([controller] {
        if (AnimationManager* c = controller.get()) c->CloseMenu(true);
    });
    window.setActive(false);
}

} // namespace

void buildPopupScore(Object& label) {
    auto& t = label.add<platform::Text>();
    t.size = {160, 44};
    t.fontSize = 30;
    t.bold = true;
    t.color = kGold;
    t.outlineWidth = 2;
    t.outlineColor = Color::hex(0x5a2a00, 0.85f);
    label.add<FloatingLabel>();
}

void buildPlayInterface(Engine& e) {
    e.resources().registerTemplate("Prefabs/PopupScore", buildPopupScore);
    Object& scores = e.create("CanvasScore");
    scores.add<platform::Canvas>().sortOrder = 1;
    Object& canvas = e.create("Canvas");
    canvas.add<platform::Canvas>();
    canvas.add<TextManager>();
    Object& sound = e.create("Sound");
    sound.add<SoundBase>();
    buildHud(canvas);
    buildComplete(canvas);
    buildPreGameOver(canvas);
}

} // namespace content
