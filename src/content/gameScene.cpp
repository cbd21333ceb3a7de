#include "content/gameScene.h"

#include "bubble/ball.h"
#include "content/art/art.h"
#include "content/creaturesContent.h"
#include "content/economyContent.h"
#include "content/effectsContent.h"
#include "content/goalContent.h"
#include "content/hudContent.h"
#include "content/launcherContent.h"
#include "content/menuContent.h"
#include "content/playfield.h"
#include "creatures/PandaAnimation.h"
#include "creatures/spideranimation.h"
#include "launcher/bouncer.h"
#include "level/BallMeshRegister.h"
#include "level/ColorBallScript.h"
#include "level/Grid.h"
#include "level/MeshRegister.h"
#include "level/creatorBall.h"
#include "level/layers.h"
#include "play/BoostKeys.h"
#include "play/GamePlay.h"
#include "play/TargetStarCustom.h"
#include "play/mainscript.h"
#include "profile/InitScript.h"
#include "screen/BackGroundChange.h"
#include "screen/BottomSize.h"
#include "screen/CanvasScalerRule.h"
#include "screen/PlayFieldFit.h"
#include "screen/ScreenSafeHelper.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/store.h"

#include <algorithm>
#include <cmath>

namespace content {

namespace {

using platform::Engine;
using platform::Object;

void buildCell(Object& cell) {
    cell.setTag("Mesh");
    cell.setLayer(layers::Mesh);
    cell.add<Grid>();
    auto& box = cell.add<platform::BoxCollider>();
    box.setTrigger(true);
}

Object& child(Object& parent, const char* name, bool active = true) {
    Object& c = parent.engine().create(name, &parent);
    c.setActive(active);
    return c;
}

// A child drawn with a sprite at a sorting order (an empty sprite: its picture comes later).
Object& child(Object& parent, const char* name, bool active, const char* sprite, int order) {
    Object& c = child(parent, name, active);
    auto& s = c.add<platform::SpriteRenderer>();
    s.sprite = sprite;
    s.order = order;
    return c;
}

// The spider's thread starts above it and runs out of the bubble's top.
constexpr float kSpiderThreadAbove = 0.2f;

// The spider in a spider bubble wakes when a colour group tries to take its bubble: it wriggles,
// then spins its web, which turns its bubble and the bubbles around it silver.
constexpr float kSpiderWakeSeconds = 0.6f;
constexpr float kSpiderWriggleDegrees = 25;
constexpr float kSpiderWriggles = 3;

void spiderWakes(Object& bubble, float t) {
    if (Object* spider = bubble.find("spider"))
        spider->setLocalRotation(t < 1 ? kSpiderWriggleDegrees * std::sin(t * kSpiderWriggles * 2 * platform::kPi) : 0);
    if (t < 1) return;
    ball* b = bubble.get<ball>();
    ColorBallScript* look = bubble.get<ColorBallScript>();
    // A bubble that fell or popped meanwhile spins no web.
    if (b && look && !b->falling && !b->Destroyed()) look->EndSpiderAnimation();
}

void buildBall(Object& root) {
    root.setTag("Ball");
    root.setLayer(layers::Ball);
    auto& face = root.add<platform::SpriteRenderer>();
    face.sprite = "ball_blue";
    auto& look = root.add<ColorBallScript>();
    for (const char* n : {"blue", "green", "red", "violet", "yellow", "stone", "largekey", "plus3", "fire", "thunder",
                          "water", "spider"})
        look.sprites.push_back(std::string("ball_") + n);
    for (int i = 0; i < 8; ++i) look.LargePandaAnimation.push_back("LargePandaAnimation_" + std::to_string(i));
    auto& b = root.add<ball>();
    b.boosts = {"boostColorBall", "boostBomb", "boostThunderH", "boostThunderV"};
    root.add<bouncer>();
    root.add<platform::Animator>().addClip({"spider", kSpiderWakeSeconds, false, spiderWakes});
    auto& box = root.add<platform::BoxCollider>();
    box.setSize({playfield::kBallBoxSize, playfield::kBallBoxSize});
    box.setTrigger(true);
    auto& circle = root.add<platform::CircleCollider>();
    circle.setRadius(playfield::kBallCircleRadius);
    circle.setTrigger(true);
    circle.setEnabled(false);
    // Solid in flight (the shot's own switch): off the side walls at full speed, never spinning.
    circle.setRestitution(1);
    circle.setFriction(0);

    // Children by index: 0 chain, 1 the captive picture, 2 large panda art, 3 the centre bubble's art.
    child(root, "chain", false, "chain", 3);
    Object& captive = child(root, "smallpanda", true, "", 1);
    captive.get<platform::SpriteRenderer>()->enabled = false;
    auto& panda = captive.add<PandaAnimation>();
    panda.ball = platform::ref(b);
    for (int i = 0; i < art::kSmallPandaFrames; ++i) panda.SmallPandaAnimation.push_back("SmallPandaAnimation_" + std::to_string(i));
    child(root, "largepanda", false, "ball_largepanda", 2);
    Object& centre = child(root, "centerart", false, "ball_centerball", 2);
    child(centre, "creature", true, "centerCreature", 3);
    Object& spider = child(root, "spider", false, "smallspider", 0);
    auto& legs = spider.add<spideranimation>();
    for (int i = 0; i < art::kSpiderFrames; ++i) legs.AnimSprites.push_back("spiderAnimation_" + std::to_string(i));
    child(spider, "line", true, "spiderThread", -1).setLocalPosition({0, kSpiderThreadAbove, 0});
    child(spider, "net", true, "spiderNet", -2);
    Object& search = child(root, "Ball_Search");
    search.setLayer(layers::BallSearch);
    auto& probe = search.add<platform::CircleCollider>();
    probe.setRadius(playfield::kBallSearchRadius);
    probe.setTrigger(true);
}

void buildTargetStar(Object& star) {
    auto& s = star.add<platform::SpriteRenderer>();
    s.sprite = "TargetStar";
    s.sortingLayer = "MiddleGround";
    star.setLocalScale(playfield::kTargetStarScale);
    star.add<TargetStarCustom>().height = playfield::kTargetStarY;
}

void buildLight(Object& light) {
    auto& s = light.add<platform::SpriteRenderer>();
    s.sprite = "glow";
    s.sortingLayer = "Effects";
}

// The backdrop's scale in a 9:16 view, which it covers with a hair to spare: the field's side
// stalks keep it in every window.
constexpr float kSideScale = 1.02f * std::max(2 * field::kHalfHeight / art::kBackdropHeight,
                                               2 * field::kHalfWidth / art::kBackdropWidth);

// The cell pitch the lattice will have: twelve cells across the field.
constexpr float kCellWidth = 2 * field::kHalfWidth / 12;

// Where the board builder stands. Its height is the lattice's top row; a Rounded board turns about
// its container's origin, so there the lattice is lifted until its centre cell (map row 6 in
// lattice row 12, where the level files put the creature) sits on that origin. Across, it stands
// over the left column, where the arcade refill row starts.
platform::Vec3 creatorPlace(Engine& e) {
    int level = e.store().getInt("OpenLevel", 1);
    if (level < 1) level = 1;
    const float cell = kCellWidth;
    const float y = LevelData::GetTarget(level) == Target::Cherry
                        ? playfield::kRoundedCentreRow * cell * std::sqrt(3.0f) / 2
                        : playfield::kTopRowY;
    return {cell * -5.25f, y, 0};
}

// Which layers touch. Cells, probes and resting bubbles are only ever found by queries, never by
// contacts, and falling bubbles pass through everything but the pots below; keeping those pairs
// out of the physics spares it thousands of pointless touches when a board falls.
void setCollisionLayers(Engine& e) {
    platform::Physics& p = e.physics();
    for (int other = 0; other < 32; ++other) {
        p.setLayerCollision(layers::Mesh, other, false);
        p.setLayerCollision(layers::BallSearch, other, false);
        p.setLayerCollision(layers::Falling, other, false);
        p.setLayerCollision(layers::Popped, other, false);
    }
    p.setLayerCollision(layers::Ball, layers::Ball, false);
    p.setLayerCollision(layers::Falling, layers::Pot, true);
    p.setLayerCollision(layers::Falling, layers::Bug, true);
    p.setLayerCollision(layers::Launcher, layers::Bug, true);
}

void buildGameScene(Engine& e) {
    setCollisionLayers(e);
    Object& camera = e.create("Main Camera");
    camera.setPosition(platform::Vec3{0, playfield::kCameraY, -10});
    camera.add<platform::Camera>().halfHeight = playfield::kCameraHalfHeight;

    Object& background = e.create("Background");
    auto& backdrop = background.add<platform::SpriteRenderer>();
    backdrop.sprite = "background_1";
    backdrop.sortingLayer = "Background";
    auto& byLevel = background.add<BackGroundChange>();
    for (int i = 1; i <= art::kPlayBackdrops; ++i) byLevel.backgrounds.push_back("background_" + std::to_string(i));
    background.setPosition(platform::Vec3{0, playfield::kCameraY, 0});
    // The stalks at the field's sides stand where a 9:16 view shows them, whatever the window shows
    // beyond them: beside the walls.
    for (float side : {-1.0f, 1.0f}) {
        Object& stalks = e.create(side < 0 ? "SideLeft" : "SideRight");
        auto& picture = stalks.add<platform::SpriteRenderer>();
        picture.sortingLayer = "Background";
        picture.order = 1;
        stalks.setLocalScale(kSideScale);
        stalks.setPosition(platform::Vec3{side * (art::kBackdropWidth - art::kPlaySideWidth) / 2 * kSideScale,
                                          playfield::kCameraY, 0});
        BackGroundChange::Side shown{platform::ref(picture), {}};
        for (int i = 1; i <= art::kPlayBackdrops; ++i)
            shown.pictures.push_back((side < 0 ? "sideLeft_" : "sideRight_") + std::to_string(i));
        picture.sprite = shown.pictures[0];
        byLevel.sides.push_back(std::move(shown));
    }
    // Cover the whole view whatever the window's shape, also after it changes.
    auto& fit = camera.add<PlayFieldFit>();
    fit.backdrop = platform::ref(background);
    fit.backdropSize = {art::kBackdropWidth, art::kBackdropHeight};
    fit.fieldHalfWidth = field::kHalfWidth;
    fit.fieldHalfHeight = field::kHalfHeight;
    fit.fieldCentreY = field::kCentreY;
    // A hedge along the bottom edge of the view, behind the launcher and the pots.
    Object& bottom = e.create("BottomDecoration", &camera);
    auto& hedge = bottom.add<platform::SpriteRenderer>();
    hedge.sprite = "mapBottom";
    hedge.sortingLayer = "Background";
    hedge.order = 2;
    bottom.add<BottomSize>();

    // The interface first: its named texts register before anything writes into them.
    buildPlayInterface(e);
    // The top bar stays clear of a notch, as the board below it does.
    if (Object* hud = e.findPath("Canvas/HUD")) hud->add<ScreenSafeHelper>().tallScreen = true;
    for (const char* name : {"Canvas", "CanvasScore"})
        if (Object* canvas = e.find(name)) canvas->add<CanvasScalerRule>();
    // The profile before the play controller: a first launch stores the volumes it reads.
    e.create("InitScript").add<InitScript>();

    // Status owner, play controller and the two registries first: the board builder needs them.
    Object& controller = e.create("mainscript");
    controller.add<GamePlay>();
    auto& play = controller.add<mainscript>();
    play.popupScore = {"Prefabs/PopupScore"};
    controller.add<BoostKeys>();
    Object& pools = e.create("Registries");
    pools.add<MeshRegisterInitializer>().box = {"Prefabs/Cell"};
    pools.add<BallMeshRegisterInitializer>().box = {"Prefabs/Ball"};

    Object& meshes = e.create("-Meshes");
    play.Balls = platform::ref(e.create("-Ball", &meshes));
    Object& top = e.create("TopBorder", &meshes);
    top.setTag("line");
    top.setLayer(layers::Border);
    top.setLocalPosition({0, playfield::kTopRowY + playfield::kLineAboveTopRow, 0});
    auto& topBox = top.add<platform::BoxCollider>();
    // A trigger: a shot stops at it by rule and must not bounce off it first; in a Rounded level,
    // where it stops nothing, the shot flies on through.
    topBox.setTrigger(true);
    topBox.setSize({12, 0.2f});
    topBox.setOffset({0, 0.15f});

    Object& limit = e.create("limitLine");
    limit.setPosition(platform::Vec3{0, playfield::kLimitLineY, 0});

    Object& creator = e.create("Creator");
    creator.setPosition(creatorPlace(e));
    auto& builder = creator.add<creatorBall>();
    builder.ball_hd = {"Prefabs/Ball"};
    builder.lightPrefab = {"Prefabs/Light"};
    builder.bug_hd = {"Prefabs/bug"};
    builder.limitLine = platform::ref(limit);

    buildLauncher(e);
    buildGoalContent(e);
    buildPlayMenus(e);
    if (Object* canvas = e.find("Canvas")) buildBoosters(*canvas);
    buildCreatures(e);
    buildEffects(e);
    // A taller window has room above the field: the board hangs from under the top bar there, and
    // the aim line reaches it.
    fit.raised.push_back({platform::ref(limit), playfield::kLimitLineY});
    if (Object* endBar = e.find("EndBar")) fit.raised.push_back({platform::ref(endBar), endBar->position().y});
    fit.Fit();
}

} // namespace

void registerGameScene(Engine& engine) {
    auto& r = engine.resources();
    r.registerTemplate("Prefabs/Cell", buildCell);
    r.registerTemplate("Prefabs/Ball", buildBall);
    r.registerTemplate("Prefabs/TargetStar", buildTargetStar);
    r.registerTemplate("Prefabs/Light", buildLight);
    registerLauncherTemplates(r);
    engine.registerScene("game", buildGameScene);
}

} // namespace content
