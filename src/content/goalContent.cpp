/*
 * Builds the goal side of the play scene in one pass: world objects first (goal icon, thunder
 * sweep), then widgets under the canvas. It finds what it extends by name, such as "Creator",
 * "Canvas", "HUD" and "MenuComplete", so those must already exist, and a missing one skips just
 * the part that depends on it. The windows and the praise banner start hidden, and their
 * behaviours receive text tables, sprite names and references here. Click handlers hold a
 * platform::Ref and look the object up on each click, so a button does nothing to an object that
 * is gone.
 */
#include "content/goalContent.h"

#include "content/art/art.h"

#include "content/widgets.h"
#include "creatures/ThunderParticleMove.h"
#include "level/creatorBall.h"
#include "play/GamePlay.h"
#include "play/LevelBonusManager.h"
#include "play/Perfect.h"
#include "play/PreTutorial.h"
#include "play/PreTutorialScript.h"
#include "play/TargetSpriteSolver.h"
#include "play/Tutorial.h"
#include "play/mainscript.h"
#include "platform/engine.h"
#include "platform/render.h"
#include "platform/widget.h"
#include "screen/PinToWidget.h"

#include <cmath>

namespace content {

namespace {

using platform::Color;
using platform::Engine;
using platform::Object;
using platform::Vec3;
using ui::Place;

constexpr Vec3 kGoalIcon{-3, 6, 0};
constexpr float kGoalIconScale = 0.7f;
// The sweep is centred on x = 0, so it runs from -5 to 5 in half a second, 20 world units per
// second.
constexpr float kSweepWidth = 10, kSweepTime = 0.5f;
constexpr float kBoltLength = 3;
constexpr float kStarPop = 0.35f;

// One page per level that brings something new, in the order of Tutorial::pageOf.
const char* const kTutorialLabels[] = {
    "Three of a colour pop:\nclear the top row to win",
    "Bubbles that hang\nfrom nothing fall",
    "Bank a shot off the wall",
    "Swap to the next bubble",
    "Rescue the creature\nin the centre",
    "Hit a +3 bubble for\nthree more moves",
    "Stones never pop:\ndrop what holds them",
    "Free the little pandas",
    "Fire bubbles burn\ntheir neighbours",
    "Plan ahead: moves are few",
    "Chains break on\ntheir own colour",
    "Free the keys",
    "Rescue the big panda too",
    "Thunder clears a whole row",
    "Water washes away\nwhere a shot hits it",
    "Free the big key too",
    "Spiders turn bubbles silver",
    "A free rainbow bubble: it\npops the colour it hits",
    "A free bomb: it bursts\nthrough what it meets",
    "Five free moves, for\na level that runs short",
    "A free thunder: it clears\nthe row where it stops",
    "A free falling thunder:\nit clears its column",
};
// Paired with the labels by index: entry 3, "swap", illustrates "Swap to the next bubble". A new
// lesson must go into both tables at the same position.
const char* const kTutorialPictures[] = {"ball_red",    "ball_blue",       "ball_green", "swap",       "bamboo",
                                         "ball_plus3",  "ball_stone",      "smallpanda", "ball_fire",  "ball_yellow",
                                         "chain",       "key",             "ball_largepanda", "ball_thunder",
                                         "ball_water",  "ball_largekey",   "ball_spider",
                                         "boostColorBall", "boostBomb",  "boostFiveBalls", "boostThunderH",
                                         "boostThunderV"};
// Catches a lesson added to one table alone. It compares lengths only, so two entries swapped in
// one table still compile.
static_assert(std::size(kTutorialLabels) == std::size(kTutorialPictures));

// Common base of the windows here: a shade twice the design size, so that wider or taller screens
// are still covered, then the panel, then whatever the caller adds on top. It comes back already
// inactive, so callers fill it while hidden and need not hide it themselves.
Object& window(Object& canvas, const char* name) {
    Object& w = ui::group(canvas, name, {{0.5f, 0.5f}, {0, 0}, {540, 960}});
    ui::image(w, "Shade", "", {{0.5f, 0.5f}, {0, 0}, {1080, 1920}}, Color::hex(0x000000, 0.45f));
    ui::image(w, "Panel", "panel", {{0.5f, 0.5f}, {0, 0}, {440, 460}});
    w.setActive(false);
    return w;
}

// Makes a button hide its window. With resumePlay the game status also returns to Playing, which
// happens even if the window no longer exists, so play is not left waiting on it.
void closeTo(platform::Button& button, Object& w, bool resumePlay) {
    const platform::Ref<Object> target = platform::ref(w);
    button.onClick.subscribe([target, resumePlay] {
        if (resumePlay) GamePlay::SetGameStatus(GameState::Playing);
        if (Object* o = target.get()) o->setActive(false);
    });
}

// The four captions share one spot in the middle of the panel and all start hidden; two shown at
// once would overlap.
void buildIntroduction(Object& canvas) {
    Object& w = window(canvas, "PreTutorialPanel");
    const char* const parts[][2] = {{"Vertical", "Clear the top"},
                                    {"Animals", "Rescue them all"},
                                    {"Key", "Free the keys"},
                                    {"Rounded", ""}};
    for (const auto& part : parts)
        ui::text(w, part[0], part[1], {{0.5f, 0.5f}, {0, 0}, {400, 120}}, 34).object().setActive(false);
    w.add<PreTutorialScript>();
}

// Made without window(), so there is no shade or panel behind the picture, and the group has to be
// hidden explicitly at the end.
void buildGoalPicture(Object& canvas) {
    Object& w = ui::group(canvas, "PreTutorial", {{0.5f, 0.5f}, {0, 0}, {540, 960}});
    // The picture is the first child: the window's behaviour swaps it by mode.
    ui::image(w, "Picture", "bamboo", {{0.5f, 0.5f}, {0, 60}, {220, 220}}).preserveAspect = true;
    auto& close = ui::button(w, "Close", "button", "Play", {{0.5f, 0.5f}, {0, -150}, {240, 90}});
    auto& goal = w.add<PreTutorial>();
    goal.pictures = {"bamboo", "panda", "smallpanda", "key"};
    const platform::Ref<PreTutorial> owner = platform::ref(goal);
    // Closing goes through PreTutorial::Stop instead of just hiding the group, so the behaviour
    // itself ends the display.
    close.onClick.subscribe([owner] {
        if (PreTutorial* p = owner.get()) p->Stop();
    });
    w.setActive(false);
}

// Label and picture are created blank. Tutorial gets both tables and references to the two
// widgets, so one page index selects a matching text and picture.
void buildTutorial(Object& canvas) {
    Object& w = window(canvas, "Tutorial");
    auto& label = ui::ink(ui::text(w, "Label", "", {{0.5f, 0.5f}, {0, 150}, {400, 90}}, 28));
    // A small window onto the lesson's own board, framed.
    auto& picture = ui::image(w, "Picture", "", {{0.5f, 0.5f}, {0, 10}, {380, 190}}, Color::hex(0xcfe6f7));
    picture.hitTarget = false;
    auto& close = ui::button(w, "Close", "button", "Got it", {{0.5f, 0.5f}, {0, -160}, {240, 90}});
    closeTo(close, w, true);
    auto& tutorial = w.add<Tutorial>();
    tutorial.labels.assign(std::begin(kTutorialLabels), std::end(kTutorialLabels));
    tutorial.pictures.assign(std::begin(kTutorialPictures), std::end(kTutorialPictures));
    tutorial.label = platform::ref(label.object());
    tutorial.picture = platform::ref(picture.object());
}

// The object's name matters outside this function: the floating score labels set up in
// hudContent.cpp list "Perfect" as what they avoid. Rename both together.
void buildPerfect(Object& canvas) {
    auto& banner = ui::image(canvas, "Perfect", "ribbon", {{0.5f, 0.5f}, {0, 180}, {360, 90}});
    banner.hitTarget = false;
    ui::text(banner.object(), "Praise", "Perfect!", {{0.5f, 0.5f}, {0, 4}, {340, 70}}, 40).hitTarget = false;
    banner.object().add<Perfect>().images = {"ribbon"};
    banner.object().setActive(false);
}

void buildBonus(Object& canvas) {
    Object& w = window(canvas, "MenuBonus");
    ui::image(w, "Ribbon", "ribbon", {{0.5f, 0.5f}, {0, 210}, {400, 90}});
    ui::text(w, "Title", "Bonus level!", {{0.5f, 0.5f}, {0, 215}, {380, 60}}, 36);
    auto& picture = ui::image(w, "Reward", "boostColorBall", {{0.5f, 0.5f}, {0, 70}, {140, 140}});
    picture.preserveAspect = true;
    auto& info = ui::ink(ui::text(w, "Info", "", {{0.5f, 0.5f}, {0, -32}, {380, 50}}, 26));
    // One above the other, both centred: with no video to offer, Collect stands alone.
    auto& collect = ui::button(w, "Collect", "button", "Collect", {{0.5f, 0.5f}, {0, -105}, {220, 80}}, 26);
    auto& doubled = ui::button(w, "CollectX2", "buttonOrange", "x2 Video", {{0.5f, 0.5f}, {0, -190}, {220, 80}}, 26);
    // The manager lives on the canvas so it is there while its window is hidden.
    auto& bonus = canvas.add<LevelBonusManager>();
    // Despite its name, this field takes the reward picture; the whole window goes into bonusScene
    // on the next line.
    bonus.window = platform::ref(picture.object());
    bonus.bonusScene = platform::ref(w);
    bonus.buttonCollectX2 = platform::ref(doubled.object());
    // Runs parallel to inforBooster below: index 2 is "boostThunderH" here and "A horizontal
    // thunder" there. Keep both lists in the same order and of equal length.
    bonus.Sprites = {"boostColorBall", "boostBomb", "boostThunderH", "boostThunderV"};
    bonus.inforBooster = {"A colour ball", "A bomb", "A horizontal thunder", "A vertical thunder"};
    bonus.txt_inforBooster = platform::ref(info.object());
    const platform::Ref<LevelBonusManager> owner = platform::ref(bonus);
    collect.onClick.subscribe([owner] {
        if (LevelBonusManager* m = owner.get()) m->OnCloseScenePressed();
    });
    doubled.onClick.subscribe([owner] {
        if (LevelBonusManager* m = owner.get()) m->OnGetRewardPressed();
    });
}

// The marks of one, two and three stars along the score bar; the third list entry is not used.
void buildScoreMarks(Engine& e, Object& canvas) {
    // Both are checked before anything is created, so no mark is left on the bar without a
    // controller that knows it.
    Object* hud = canvas.find("HUD");
    mainscript* controller = e.findFirst<mainscript>(true);
    if (!hud || !controller) return;
    // Along the score bar of the heads-up bar (hudContent.cpp).
    const float xs[] = {-34, 34, 0, 100};
    // Position in starsObject follows the order of xs: entry 0 stands at x = -34, entry 1 at 34,
    // entry 3 at 100, just inside the fill's right end at 102. The height -12 equals barY in
    // hudContent.cpp (92 / 2 - 58), so moving the score bar means changing it here too.
    for (int i = 0; i < 4; ++i) {
        auto& mark = ui::image(*hud, "StarMark" + std::to_string(i), "star", {{0.5f, 0.5f}, {xs[i], -12}, {22, 22}});
        mark.hitTarget = false;
        mark.object().setActive(false);
        controller->starsObject.push_back(platform::ref(mark.object()));
    }
}

// Each star of the win window pops as its controller shows it.
void buildWinStars(Object& canvas) {
    Object* complete = canvas.find("MenuComplete");
    if (!complete) return;
    // Counts from 1 because the stars are named "Star1" to "Star3". A star that is not found is
    // skipped and the others still get their clip.
    for (int i = 1; i <= 3; ++i) {
        Object* star = complete->find("Image/Star" + std::to_string(i));
        if (!star) continue;
        auto& anim = star->add<platform::Animator>();
        // The scale starts at 1, peaks at 1.4 halfway and is back at 1 when the clip ends, so the
        // star rests at its normal size.
        anim.addClip({"appear", kStarPop, false,
                      [](Object& o, float t) { o.setLocalScale(1 + 0.4f * std::sin(platform::kPi * t)); }});
    }
}

void buildThunderSweep(Engine& e) {
    Object& sweep = e.create("ThunderParticle");
    // Same x as the clip's first frame, -kSweepWidth / 2; change both if the width changes.
    sweep.setPosition(Vec3{-5, 0, 0});
    auto& burst = sweep.add<platform::ParticleBurst>();
    burst.count = 24;
    burst.startColor = Color::hex(0xfff35a);
    burst.endColor = Color::hex(0x7fd7ff, 0);
    burst.spread = 60;
    burst.direction = 0;
    burst.speedMin = 6;
    burst.speedMax = 14;
    // A crackling bolt trails the head of the sweep, flaring up and dying away as it crosses.
    Object& bolt = e.create("bolt", &sweep);
    // Half a bolt length behind the head, so a centred sprite of length 3 reaches from the head
    // back to 3 units behind it.
    bolt.setLocalPosition({-kBoltLength / 2, 0, 0});
    auto& boltSprite = bolt.add<platform::SpriteRenderer>();
    boltSprite.sortingLayer = "Effects";
    // The sweep object stays active between runs; zero alpha is what keeps the bolt unseen until
    // the clip plays.
    boltSprite.color.a = 0;
    auto& anim = sweep.add<platform::Animator>();
    // Only x is driven. The current y and z are read back each frame, so the sweep crosses at
    // whatever height the object was placed.
    anim.addClip({"sweep", kSweepTime, false, [](Object& o, float t) {
                      const Vec3 p = o.position();
                      o.setPosition(Vec3{-kSweepWidth / 2 + kSweepWidth * t, p.y, p.z});
                      if (Object* b = o.find("bolt"))
                          if (auto* sprite = b->get<platform::SpriteRenderer>()) {
                              // Steps through the frames at twelve per sweep, 24 a second; t = 0.5
                              // gives step 6. The modulo wraps the count, including step 12 at t =
                              // 1, so the name always refers to an existing frame number.
                              sprite->sprite = "thunderSweep_" + std::to_string(int(t * 12) % art::kThunderSweepFrames);
                              // Fades in and out with its peak at mid-sweep. The end is set to
                              // exactly 0 because the sine of a rounded pi is not quite zero.
                              sprite->color.a = t < 1 ? std::sin(platform::kPi * t) : 0;
                          }
                  }});
    sweep.add<ThunderParticleMove>();
}

void buildGoalIcon(Engine& e) {
    Object& icon = e.create("TargetsImage");
    icon.setPosition(kGoalIcon);
    icon.setLocalScale(kGoalIconScale);
    auto& sprite = icon.add<platform::SpriteRenderer>();
    sprite.sortingLayer = "UI layer";
    icon.add<TargetSpriteSolver>();
    // The top bar's place for it is 56 bar units tall, 0.7 world units on a 540 x 960 screen.
    Object* place = e.findPath("Canvas/HUD/GoalIconPlace");
    // Without the bar's place the world sprite stays enabled at kGoalIcon and serves as the
    // visible icon.
    if (!place) return;
    auto& pin = icon.add<PinToWidget>();
    pin.widget = platform::ref(*place);
    // The 0.7 here is the place's height in world units, not the icon scale that happens to share
    // its value. The factor is now 1; an icon scale of 0.35 would make it 0.5.
    pin.scalePerUnit = kGoalIconScale / 0.7f;
    // The bar is opaque and the canvas is drawn over the world, so the picture the player sees is
    // the bar's own; the world sprite stays as the place goal items fly to.
    sprite.enabled = false;
    auto& shown = ui::image(*place, "GoalIcon", "", {{0.5f, 0.5f}, {0, 0}, {56, 56}});
    shown.preserveAspect = true;
    shown.hitTarget = false;
    // The bar's picture gets its own solver, separate from the one on the hidden world sprite, so
    // each object has one to work out its image.
    shown.object().add<TargetSpriteSolver>();
}

} // namespace

void buildGoalContent(Engine& e) {
    // Needs the heads-up bar already built, since it looks up "Canvas/HUD/GoalIconPlace" to pin
    // the icon.
    buildGoalIcon(e);
    buildThunderSweep(e);
    // Replaces the builder's whole plusBall list with this single template name.
    if (Object* creator = e.find("Creator"))
        if (auto* builder = creator->get<creatorBall>()) builder->plusBall = {"Prefabs/PlusBall"};
    Object* canvas = e.find("Canvas");
    if (!canvas) return;
    buildScoreMarks(e, *canvas);
    buildWinStars(*canvas);
    buildIntroduction(*canvas);
    buildGoalPicture(*canvas);
    buildTutorial(*canvas);
    buildPerfect(*canvas);
    buildBonus(*canvas);
}

} // namespace content
