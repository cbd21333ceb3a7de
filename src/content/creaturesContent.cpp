#include "content/creaturesContent.h"

#include "content/art/art.h"
#include "creatures/BabyPanda.h"
#include "creatures/Bug.h"
#include "creatures/CharacterFall.h"
#include "creatures/Pot.h"
#include "level/layers.h"
#include "level/creatorBall.h"
#include "play/mainscript.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/widget.h"
#include "screen/FitToViewWidth.h"
#include "ui/FloatingLabel.h"

#include <string>
#include <tuple>
#include <vector>

namespace content {

namespace {

using platform::Color;
using platform::Object;
using platform::Vec3;

// Bugs cross the field in a couple of seconds; the rule's own default would take a minute.
constexpr float kBugSpeed = 1.6f, kBugSpeedVariance = 0.5f;
constexpr float kBugRadius = 0.22f;
constexpr float kBugFrameTime = 0.04f;
// Perches beside and below the board, clear of the launcher and the heads-up bar.
constexpr Vec3 kPerches[] = {{-2.55f, -1.6f, 0}, {2.55f, -1.2f, 0}, {-2.6f, 1.3f, 0}, {2.6f, 1.8f, 0}, {0.9f, -3.0f, 0}};

// Holds no height, because both pots stand at kPotY.
struct PotPlace {
    float x;
    int score;
};
// Two pots in the bottom right corner; the launcher's slots take the left.
constexpr PotPlace kPots[] = {{1.45f, 50}, {2.7f, 100}};
constexpr float kPotY = -5.15f, kPotWidth = 1.05f, kPotMouthHeight = 0.35f;
constexpr Vec3 kSplashAt{0, 0.3f, 0};
constexpr float kPotLabelSize = 26;

// Rescued creatures land on the grass at the very bottom, in front of the launcher and the pots.
struct LandingPlace {
    float x;
    float scale;
};
constexpr LandingPlace kLandings[] = {{-2.4f, 0.8f}, {-0.6f, 0.85f}, {1.0f, 0.8f}};
constexpr float kGroundY = -5.2f;
constexpr float kRescuedSpeed = 2.2f, kRescuedPull = 0.1f;

// Adds a child picture and returns it, so the caller can give it an animation or keep a reference
// to it.
Object& look(Object& parent, const char* name, const char* sprite) {
    Object& o = parent.engine().create(name, &parent);
    auto& s = o.add<platform::SpriteRenderer>();
    s.sprite = sprite;
    s.sortingLayer = "Foreground";
    s.order = 40;  // in front of the launcher and the pots
    return o;
}

void buildRescued(Object& root) {
    auto& body = root.add<platform::Rigidbody>();
    // World gravity and spin are off; the figures for the fall are the speed and pull given to
    // CharacterFall below.
    body.setGravityScale(0);
    body.setFreezeRotation(true);
    auto& c = root.add<CharacterFall>();
    c.speed = kRescuedSpeed;
    c.gravityForce = kRescuedPull;
    // Only the standing picture gets an animation; the falling one is a single sprite.
    Object& ground = look(root, "character_anim_ground", "rescuedStand");
    auto& wave = ground.add<platform::SpriteAnimation>();
    for (int i = 0; i < art::kRescuedFrames; ++i) wave.frames.push_back("rescuedStand_" + std::to_string(i));
    wave.frameTime = 0.08f;
    c.character_anim_ground = platform::ref(ground);
    c.character_anim_fall = platform::ref(look(root, "character_anim_fall", "rescuedFall"));
}

// A baby panda sits in the bottom left corner; it springs up out of its bundle as the level opens.
constexpr Vec3 kBabyAt{-3.0f, -5.05f, 0};
constexpr float kBabyScale = 0.6f;

// Place and scale sit on the parent spot, so the panda's own local transform keeps its defaults,
// and Body and Leaf, being its children, move along with it.
void buildBaby(platform::Engine& e) {
    Object& spot = e.create("BabyPandaSpot");
    spot.setPosition(kBabyAt);
    spot.setLocalScale(kBabyScale);
    Object& o = e.create("BabyPanda", &spot);
    auto& s = o.add<platform::SpriteRenderer>();
    s.sprite = "babyNormal_0";
    s.sortingLayer = "Foreground";
    // Orders 30 to 32 stay below the 40 of the rescued creatures, so one that lands at x -2.4 is
    // drawn over the baby, not behind it.
    s.order = 30;
    for (const auto& [name, sprite, order] : {std::tuple{"Body", "babyBundle", 31}, std::tuple{"Leaf", "babyLeaf", 32}}) {
        Object& wrap = e.create(name, &o);
        auto& w = wrap.add<platform::SpriteRenderer>();
        w.sprite = sprite;
        w.sortingLayer = "Foreground";
        w.order = order;
    }
    auto& baby = o.add<BabyPanda>();
    // The three lists grow together and end up equally long.
    for (int i = 0; i < art::kBabyFrames; ++i) {
        baby.Normals.push_back("babyNormal_" + std::to_string(i));
        baby.Wins.push_back("babyWin_" + std::to_string(i));
        baby.Loss.push_back("babyLoss_" + std::to_string(i));
    }
    // Without a board builder the baby is still built, but joins no list.
    if (creatorBall* builder = e.findFirst<creatorBall>(true)) builder->BabyPandas.push_back(platform::ref(o));
    // Comes last, when the frames, Body and Leaf are already in place.
    baby.DropBaby(1);
}

void buildBug(Object& root) {
    // Falling bubbles touch nothing but the Pot and Bug layers (see setCollisionLayers), so on
    // another layer the bug would miss them.
    root.setLayer(layers::Bug);
    auto& s = root.add<platform::SpriteRenderer>();
    s.sprite = "bug";
    s.sortingLayer = "Foreground";
    auto& wings = root.add<platform::SpriteAnimation>();
    for (int i = 0; i < art::kBugFrames; ++i) wings.frames.push_back("bug_" + std::to_string(i));
    wings.frameTime = kBugFrameTime;
    auto& body = root.add<platform::Rigidbody>();
    // A kinematic body is not pushed by forces or contacts, which leaves the bug's path to its
    // patrol.
    body.setKinematic(true);
    body.setGravityScale(0);
    body.setFreezeRotation(true);
    auto& hit = root.add<platform::CircleCollider>();
    hit.setRadius(kBugRadius);
    // As a trigger it reports a touch without a bounce, so a bubble is not deflected by hitting a
    // bug.
    hit.setTrigger(true);
    auto& bug = root.add<Bug>();
    bug.patrolSpeed = kBugSpeed;
    bug.patrolVariance = kBugSpeedVariance;
}

void buildSplash(Object& root) {
    // Gold coins of light thrown up out of the pot's mouth.
    auto& b = root.add<platform::ParticleBurst>();
    b.sprite = "spark";
    b.count = 18;
    b.direction = 90;
    b.spread = 80;
    b.speedMin = 2;
    b.speedMax = 4.2f;
    b.gravity = 8;
    b.lifeMin = 0.4f;
    b.lifeMax = 0.75f;
    b.startSize = 0.26f;
    b.endSize = 0.08f;
    b.startColor = Color::hex(0xfff0a0);
    // Alpha 0 at the end lets each spark fade out while it shrinks, instead of vanishing at full
    // strength.
    b.endColor = Color::hex(0xff9a2a, 0);
    b.playOnStart = true;
}

FitToViewWidth::Piece buildPot(platform::Engine& e, Object& row, Object& labels, PotPlace place, int index) {
    Object& o = e.create("Pot" + std::to_string(index), &row);
    o.setPosition(Vec3{place.x, kPotY, 0});
    o.setLayer(layers::Pot);
    auto& s = o.add<platform::SpriteRenderer>();
    s.sprite = "pot";
    s.sortingLayer = "Foreground";
    auto& mouth = o.add<platform::BoxCollider>();
    mouth.setSize({kPotWidth * 0.8f, kPotMouthHeight});
    mouth.setOffset({0, 0.15f});
    mouth.setTrigger(true);
    auto& pot = o.add<Pot>();
    pot.score = place.score;
    pot.splash = {"Prefabs/PotSplash"};
    pot.splashAt = kSplashAt;
    pot.bottom = platform::ref(o);

    Object& label = e.create("PotLabel" + std::to_string(index), &labels);
    label.setPosition(Vec3{place.x, kPotY - 0.05f, 0});
    auto& t = label.add<platform::Text>();
    t.size = {90, 34};
    t.fontSize = kPotLabelSize;
    t.bold = true;
    t.color = Color::hex(0xfff6e0);
    t.outlineWidth = 2;
    t.outlineColor = Color::hex(0x4a1a00, 0.9f);
    auto& stay = label.add<FloatingLabel>();
    stay.rise = 0;
    stay.life = 1e9f;  // a label that stands still and never fades
    pot.label = platform::ref(t);
    return {platform::ref(o), o.position(), 1, platform::ref(stay), label.position().xy() - o.position().xy()};
}

} // namespace

// Builds nothing yet: each function is stored and runs when its template is needed.
void registerCreatures(platform::Resources& r) {
    r.registerTemplate("Prefabs/bug", buildBug);
    r.registerTemplate("Prefabs/PotSplash", buildSplash);
    r.registerTemplate("Prefabs/CharacterFall", buildRescued);
}

void buildCreatures(platform::Engine& e) {
    Object& perches = e.create("Spiders");
    for (std::size_t i = 0; i < std::size(kPerches); ++i) {
        Object& perch = e.create("perch" + std::to_string(i), &perches);
        perch.setPosition(kPerches[i]);
    }
    if (mainscript* play = e.findFirst<mainscript>(true)) {
        play->characterFall = {"Prefabs/CharacterFall"};
        Object& landings = e.create("CharacterPoints");
        for (std::size_t i = 0; i < std::size(kLandings); ++i) {
            Object& spot = e.create("CharacterPoint" + std::to_string(i), &landings);
            spot.setPosition(Vec3{kLandings[i].x, kGroundY, 0});
            play->pointCharacterFalls.push_back({platform::ref(spot), {kLandings[i].scale, kLandings[i].scale}, int(i)});
        }
    }
    buildBaby(e);
    Object& pots = e.create("Pots");
    // The labels stand on a canvas of their own, under the floating score labels.
    Object& labels = e.create("CanvasPots");
    labels.add<platform::Canvas>().sortOrder = -1;  // under the windows
    // On a screen narrower than 9:16 they draw in and shrink with the view, as the board does.
    std::vector<FitToViewWidth::Piece> placed;
    for (std::size_t i = 0; i < std::size(kPots); ++i) placed.push_back(buildPot(e, pots, labels, kPots[i], int(i)));
    pots.add<FitToViewWidth>().pieces = std::move(placed);
}

} // namespace content
