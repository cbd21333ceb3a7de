#include "content/hudContent.h"

#include "content/menuContent.h"
#include "content/widgets.h"
#include "level/LevelData.h"
#include "play/GamePlay.h"
#include "play/LevelBonusManager.h"
#include "play/mainscript.h"
#include "platform/engine.h"
#include "platform/render.h"
#include "platform/store.h"
#include "services/SoundBase.h"
#include "services/TextManager.h"
#include "ui/AnimationManager.h"
#include "ui/Counter.h"
#include "ui/FloatingLabel.h"
#include "ui/GameTally.h"
#include "ui/LevelErrorPanel.h"
#include "ui/ProgressBarScript.h"

#include <algorithm>
#include <cmath>

namespace content {

namespace {

using platform::Color;
using platform::Engine;
using platform::Object;
using ui::Place;

constexpr Color kGold = Color::hex(0xffd64a);
constexpr Color kCream = Color::hex(0xfff6e0);
constexpr float kHudHeight = 92;
constexpr float kStarStripHeight = 26;  // the target stars' row at its middle: see playfield.h
constexpr float kHudTextHeight = kHudHeight - kStarStripHeight;
constexpr float kBarReach = 400;  // how far the bar's backing goes on above the screen
constexpr float kGoalX = 95;
constexpr float kScoreBarWidth = 220, kScoreFillWidth = 204;
constexpr float kStarMarkSize = 16, kFillMarkerSize = 14;
constexpr float kMovesAlertSeconds = 1;
constexpr float kLongTitleSize = 30;
constexpr Color kAlertRed = Color::hex(0xff4a4a);
constexpr int kWindowsOverLauncher = 1;
constexpr float kWalletWidth = 110, kWalletRow = 40, kWalletIcon = 32;
// Above the pause button in the bottom left corner (the boosts stand in the right one).
constexpr float kWalletAbovePause = 104;

TextObject& named(platform::Text& t, const char* name) {
    auto& n = t.object().add<TextObject>();
    n.nameText = name;
    return n;
}

bool levelExists(Engine& e, int level) { return e.resources().loadText("Levels/" + std::to_string(level)).has_value(); }

// After the last level there is nothing to go on to: the closing window takes the win window's place.
void showFinished(Engine& e) {
    if (Object* complete = e.findPath("Canvas/MenuComplete")) complete->setActive(false);
    // Its tally counts itself as it opens.
    if (Object* finished = e.findPath("Canvas/MenuFinished")) finished->setActive(true);
}

// The heads-up bar, top to bottom: the labels, the numbers and the score bar, then a strip of its
// own where the target stars of Vertical levels line up (they are world sprites, see playfield.h).
// Score labels rising from the top row pass beneath it (their canvas is drawn first).
void buildHud(Object& canvas) {
    Object& bar = ui::group(canvas, "HUD", {{0.5f, 1}, {0, 0}, {540, kHudHeight}, {0.5f, 1}});
    const float textTop = kHudHeight / 2, stripMiddle = textTop - kHudTextHeight - kStarStripHeight / 2;
    // Opaque, up past a notch and out to the sides: a deep board scrolls beneath it unseen.
    ui::image(bar, "Backing", "", {{0.5f, 0.5f}, {0, textTop - kHudTextHeight}, {2160, kHudTextHeight + kBarReach}, {0.5f, 0}},
              Color::hex(0x1d2b57))
        .hitTarget = false;
    ui::image(bar, "StarStrip", "", {{0.5f, 0.5f}, {0, stripMiddle}, {540, kStarStripHeight}},
              Color::hex(0x1d2b57, 0.2f))
        .hitTarget = false;

    // The goal icon is a world sprite at the top left; its count stands beside it, clear of the
    // score bar even at "11/11".
    const float labelY = textTop - 13, numberY = textTop - 42;
    // Where the goal icon (a world sprite) stands: it follows this place on every screen shape.
    ui::group(bar, "GoalIconPlace", {{0, 0.5f}, {30, 6}, {56, 56}});
    ui::text(bar, "GoalLabel", "GOAL", {{0, 0.5f}, {kGoalX, labelY}, {100, 20}}, 16, kCream).hitTarget = false;
    auto& target = ui::text(bar, "Target", "0/0", {{0, 0.5f}, {kGoalX, numberY}, {104, 32}}, 28, kGold);
    target.hitTarget = false;
    named(target, "Target");

    ui::text(bar, "MovesLabel", "MOVES", {{1, 0.5f}, {-62, labelY}, {110, 20}}, 16, kCream).hitTarget = false;
    auto& moves = ui::text(bar, "Moves", "0", {{1, 0.5f}, {-62, numberY}, {110, 36}}, 34, kGold);
    moves.hitTarget = false;
    moves.object().add<Counter>();
    // Few moves left: the number swells and glows red once a second, with the alert.
    moves.object().add<platform::Animator>().addClip({"alert", kMovesAlertSeconds, false, [](Object& o, float t) {
        const float swell = std::sin(platform::kPi * std::min(t * 2, 1.0f));
        o.setLocalScale(1 + 0.3f * swell);
        if (auto* text = o.get<platform::Text>())
            text->color = {platform::lerp(kGold.r, kAlertRed.r, swell), platform::lerp(kGold.g, kAlertRed.g, swell),
                           platform::lerp(kGold.b, kAlertRed.b, swell), 1};
    }});

    auto& level = ui::text(bar, "Level", "", {{0.5f, 0.5f}, {0, labelY}, {200, 20}}, 16, kCream);
    level.hitTarget = false;
    level.object().add<Counter>();
    auto& score = ui::text(bar, "Scores", "0", {{0.5f, 0.5f}, {0, textTop - 36}, {200, 24}}, 24);
    score.hitTarget = false;
    named(score, "Scores");
    const float barY = textTop - 58;
    ui::image(bar, "ScoreBarFrame", "scoreBarFrame", {{0.5f, 0.5f}, {0, barY}, {kScoreBarWidth, 16}}).hitTarget = false;
    auto& fill = ui::image(bar, "ScoreBarFill", "scoreBarFill",
                           {{0.5f, 0.5f}, {-kScoreFillWidth / 2, barY}, {kScoreFillWidth, 10}, {0, 0.5f}});
    fill.hitTarget = false;
    // The first two stars' scores marked along the fill; the third is its end.
    for (const char* mark : {"Star1", "Star2"})
        ui::image(fill.object(), mark, "star", {{0, 0.5f}, {0, 0}, {kStarMarkSize, kStarMarkSize}}).hitTarget = false;
    auto& progress = fill.object().add<ProgressBarScript>();
    progress.rectStar = platform::ref(fill.object());
    auto& marker = ui::image(fill.object(), "FillMarker", "glow", {{0, 0.5f}, {0, 0}, {kFillMarkerSize, kFillMarkerSize}});
    marker.hitTarget = false;
    marker.object().add<FillFollower>().fillImage = platform::ref(fill.object());
}

// The player's lives and gems at the bottom left, clear of the launcher, its waiting bubble and swap
// control, and the pause button under them: the top bar holds the level's own numbers.
void buildWallet(Object& canvas) {
    Object& wallet = ui::group(canvas, "Wallet", {{0, 0}, {8, kWalletAbovePause}, {kWalletWidth, 2 * kWalletRow}, {0, 0}});
    const std::pair<const char*, const char*> rows[] = {{"Lifes", "heart"}, {"Gems", "gem"}};
    for (std::size_t i = 0; i < 2; ++i) {
        const float y = (1.5f - float(i)) * kWalletRow;
        const auto [name, icon] = rows[i];
        ui::image(wallet, std::string(name) + "Icon", icon, {{0, 0}, {kWalletRow / 2, y}, {kWalletIcon, kWalletIcon}})
            .hitTarget = false;
        auto& count = ui::text(wallet, name, "0", {{0, 0}, {kWalletRow + 4, y}, {kWalletWidth - kWalletRow - 4, kWalletRow}, {0, 0.5f}},
                               26, kGold);
        count.align = platform::HAlign::Left;
        count.hitTarget = false;
        count.object().add<Counter>();
    }
}

// A window over the play field: the field shaded, a panel, and the title on a ribbon at its top.
Object& ribbonWindow(Object& canvas, const std::string& name, const std::string& title) {
    Object& window = ui::group(canvas, name, {{0.5f, 0.5f}, {0, 0}, {540, 960}});
    ui::image(window, "Shade", "", {{0.5f, 0.5f}, {0, 0}, {1080, 1920}}, Color::hex(0x000000, 0.45f));
    ui::image(window, "Panel", "panel", {{0.5f, 0.5f}, {0, 0}, {440, 510}});
    ui::image(window, "Ribbon", "ribbon", {{0.5f, 0.5f}, {0, 235}, {400, 90}});
    ui::text(window, "Title", title, {{0.5f, 0.5f}, {0, 240}, {380, 60}}, 36);
    return window;
}

// Three stars under the ribbon, the middle one raised: prefix + "1" to prefix + "3".
void starArc(Object& window, const std::string& sprite, const std::string& prefix = "Star") {
    for (int i = 0; i < 3; ++i)
        ui::image(window, prefix + std::to_string(i + 1), sprite,
                  {{0.5f, 0.5f}, {float(i - 1) * 110, i == 1 ? 130.0f : 110.0f}, {100, 100}});
}

// The win window: under "Image" the empty star slots, the stars the controller shows one by one
// once the window has opened ("Star1" to "Star3") and the score ("Scores").
void buildComplete(Object& canvas) {
    Object& window = ribbonWindow(canvas, "MenuComplete", "Level Complete!");
    // Smaller than the other titles: it must clear the close button on the ribbon's end.
    window.find("Title")->get<platform::Text>()->fontSize = kLongTitleSize;
    Object& image = ui::group(window, "Image", {{0.5f, 0.5f}, {0, 0}, {440, 510}});
    starArc(image, "starEmpty", "Slot");
    starArc(image, "star", "Star");
    for (int i = 1; i <= 3; ++i) image.find("Star" + std::to_string(i))->setActive(false);
    auto& score = ui::text(image, "Scores", "0", {{0.5f, 0.5f}, {0, 10}, {360, 60}}, 44, kGold);
    score.hitTarget = false;
    named(score, "Scores");
    auto& controller = window.add<AnimationManager>();
    auto& replay = ui::button(window, "Replay", "buttonOrange", "Replay", {{0.5f, 0.5f}, {-105, -150}, {180, 94}}, 32);
    onClick(replay, controller, [](AnimationManager& m) {
        m.PlaySoundButton();
        m.OnCompleteScenePressed("game");
    });
    auto& next = ui::button(window, "Continue", "button", "Continue", {{0.5f, 0.5f}, {95, -150}, {200, 94}}, 32);
    onClick(ui::button(window, "Close", "buttonClose", "", {{0.5f, 0.5f}, {195, 230}, {76, 76}}), controller,
            [](AnimationManager& m) { m.Next(); });
    Engine& e = canvas.engine();
    next.onClick.subscribe([&e] {
        if (SoundBase::Instance) SoundBase::Instance->PlayOneShotSound(0);
        mainscript* m = mainscript::Instance;
        if (!m) return;
        const int following = m->currentLevel + 1;
        const bool last = !levelExists(e, following);
        // Every seventh level first hands out its bonus, once; its window then moves on.
        LevelBonusManager* bonus = LevelBonusManager::instance;
        if (bonus && bonus->CheckStageSpecial() && !bonus->CheckBonusReceived(LevelBonusManager::currentLevel)) {
            if (last) bonus->afterCollect = [&e] { showFinished(e); };
            else e.store().setInt("OpenLevel", following);
            if (platform::Object* complete = e.findPath("Canvas/MenuComplete")) complete->setActive(false);
            bonus->VisibleBonusScene(true);
            return;
        }
        if (last) showFinished(e);
        // Back to the map, where the next level unlocks and its start window opens.
        else AnimationManager::LoadMap(e);
    });
    window.setActive(false);
}

void buildFinished(Object& canvas) {
    Object& window = ribbonWindow(canvas, "MenuFinished", "Well done!");
    starArc(window, "starEmpty", "Slot");
    starArc(window, "star");
    window.add<GameTally>();
    ui::ink(ui::text(window, "Message", "You finished every level!", {{0.5f, 0.5f}, {0, 20}, {400, 60}}, 28));
    ui::text(window, "Stars", "", {{0.5f, 0.5f}, {0, -40}, {380, 50}}, 28, kGold);
    auto& close = ui::button(window, "Close", "button", "Close", {{0.5f, 0.5f}, {0, -150}, {260, 94}});
    Engine& e = canvas.engine();
    close.onClick.subscribe([&e] {
        AnimationManager::LoadMap(e);
    });
    window.setActive(false);
}

void buildPreGameOver(Object& canvas) {
    Object& window = ui::group(canvas, "MenuPreGameOver", {{0.5f, 0.5f}, {0, 0}, {540, 960}});
    ui::image(window, "Shade", "", {{0.5f, 0.5f}, {0, 0}, {1080, 1920}}, Color::hex(0x000000, 0.45f));
    ui::image(window, "Panel", "panel", {{0.5f, 0.5f}, {0, 0}, {440, 510}});
    // Titled on a ribbon like the win window, and the question in ink: white on the cream panel
    // can hardly be read.
    // The title stands on the ribbon so that the offer stays the window's fourth child.
    auto& ribbon = ui::image(window, "Ribbon", "ribbon", {{0.5f, 0.5f}, {0, 235}, {400, 90}});
    ui::text(ribbon.object(), "Title", "Out of moves!", {{0.5f, 0.5f}, {0, 5}, {380, 60}}, 36);
    // The offer panel: its third child is the gems continue, its fourth the rewarded-video one.
    Object& offer = ui::group(window, "Offer", {{0.5f, 0.5f}, {0, 0}, {420, 320}});
    ui::ink(ui::text(offer, "Question", "Keep playing?", {{0.5f, 0.5f}, {0, 90}, {380, 50}}, 30));
    ui::image(offer, "Icon", "heart", {{0.5f, 0.5f}, {0, 20}, {70, 70}});
    auto& more = ui::button(offer, "BuyMoreBall", "buttonOrange", "+5 moves", {{0.5f, 0.5f}, {-2, -85}, {250, 90}});
    ui::image(more.object(), "Gem", "gem", {{0.5f, 0.5f}, {150, 4}, {52, 52}}).hitTarget = false;
    ui::text(more.object(), "Price", "8", {{0.5f, 0.5f}, {150, -30}, {60, 34}}, 26, kGold).hitTarget = false;
    // The videos: twelve more moves, and once per window a last chance that leaves three.
    auto& video = ui::button(offer, "WatchVideo", "button", "+12 video", {{0.5f, 0.5f}, {-102, -180}, {196, 84}}, 24);
    auto& last = ui::button(offer, "SecondChance", "button", "3 moves video", {{0.5f, 0.5f}, {102, -180}, {196, 84}}, 20);
    auto& close = ui::button(window, "Close", "buttonClose", "", {{0.5f, 0.5f}, {195, 230}, {76, 76}});
    // Gems buy five more moves; closing the offer gives the level up.
    const platform::Ref<AnimationManager> controller = platform::ref(window.add<AnimationManager>());
    more.onClick.subscribe([controller] {
        if (AnimationManager* c = controller.get()) c->Play();
    });
    close.onClick.subscribe([controller] {
        if (AnimationManager* c = controller.get()) c->CloseMenu(true);
    });
    video.onClick.subscribe([controller] {
        if (AnimationManager* c = controller.get()) c->ShowAds();
    });
    last.onClick.subscribe([controller] {
        if (AnimationManager* c = controller.get()) c->OnSecondChancePressed();
    });
    window.setActive(false);
}

// Last under "Canvas", so that it covers everything, the launcher's swap control included.
void buildLevelError(Object& canvas) {
    Object& window = ui::group(canvas, "MenuLevelError", {{0.5f, 0.5f}, {0, 0}, {540, 960}});
    ui::image(window, "Shade", "", {{0.5f, 0.5f}, {0, 0}, {1080, 1920}}, Color::hex(0x000000, 0.6f));
    ui::image(window, "Panel", "panel", {{0.5f, 0.5f}, {0, 0}, {440, 510}});
    auto& title = ui::ink(ui::text(window, "Title", "", {{0.5f, 0.5f}, {0, 170}, {400, 60}}, 28));
    auto& message = ui::ink(ui::text(window, "Message", "", {{0.5f, 0.5f}, {0, 20}, {390, 220}}, 21, kCream, false));
    auto& back = ui::button(window, "Back", "button", "Back", {{0.5f, 0.5f}, {0, -165}, {220, 90}});
    Engine& e = canvas.engine();
    // Nothing to play in a level that cannot be read: home to the map.
    back.onClick.subscribe([&e] { AnimationManager::LoadMap(e); });
    window.setActive(false);
    auto& panel = canvas.add<LevelErrorPanel>();
    panel.window = platform::ref(window);
    panel.title = platform::ref(title.object());
    panel.message = platform::ref(message.object());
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
    // The praise banner is drawn over the score labels: they keep out from under it.
    label.add<FloatingLabel>().avoid = {"Perfect"};
}

void buildPlayInterface(Engine& e) {
    e.resources().registerTemplate("Prefabs/PopupScore", buildPopupScore);
    // Score labels are drawn beneath the interface: one rising from the top row never covers the
    // goal count.
    Object& scores = e.create("CanvasScore");
    scores.add<platform::Canvas>().sortOrder = -1;
    // Drawn over the launcher's canvas: a window's dimmed backdrop covers the swap control too.
    Object& canvas = e.create("Canvas");
    canvas.add<platform::Canvas>().sortOrder = kWindowsOverLauncher;
    canvas.add<TextManager>();
    Object& sound = e.create("Sound");
    sound.add<SoundBase>();
    buildHud(canvas);
    buildWallet(canvas);
    buildComplete(canvas);
    buildFinished(canvas);
    buildPreGameOver(canvas);
    buildLevelError(canvas);
}

} // namespace content
