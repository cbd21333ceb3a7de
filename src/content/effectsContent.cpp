/*
 * Supplies the play scene's effects: templates stored by registerEffects, and a pool and a rain
 * object built with the scene by buildEffects. They end in different ways. A one-off burst carries
 * a timer that destroys it, a pooled pop switches its object off so the copy can be used again,
 * and the rain is a lasting object that starts inactive. The pool finds its templates by the names
 * registered here, so the strings must agree.
 */
#include "content/effectsContent.h"

#include "content/art/art.h"
#include "content/playfield.h"
#include "creatures/DestroyByTime.h"
#include "creatures/EffectManager.h"
#include "creatures/PlusBall.h"
#include "creatures/Rain.h"
#include "creatures/bombAnimation.h"
#include "play/mainscript.h"
#include "platform/engine.h"
#include "platform/render.h"

#include <string>

namespace content {

namespace {

using platform::Color;
using platform::Engine;
using platform::Object;
using platform::Vec3;

// The whole object goes after this time, so particles set to live longer would be cut short.
constexpr float kBurstLife = 1;
constexpr float kPickupScale = 0.3f;

// A glow that rides on a boosted launcher bubble, drawn over its face.
platform::Resources::Builder boostMark(const char* sprite, Color color, float scale) {
    // Captured by value, because the builder runs after boostMark has returned. The sprite is a
    // bare pointer, so pass a string literal or other text that outlives the registration.
    return [sprite, color, scale](Object& root) {
        auto& s = root.add<platform::SpriteRenderer>();
        s.sprite = sprite;
        s.color = color;
        s.sortingLayer = "Effects";
        root.setLocalScale(scale);
    };
}

// A one-off burst that removes itself.
platform::Resources::Builder burst(Color from, int count, float speed, float size) {
    return [from, count, speed, size](Object& root) {
        auto& b = root.add<platform::ParticleBurst>();
        b.count = count;
        // Speeds spread from half to full: the blast's 4 gives 2 to 4, so the sparks don't move
        // out as one even ring.
        b.speedMin = speed / 2;
        b.speedMax = speed;
        b.startSize = size;
        b.startColor = from;
        // Same colour with alpha 0, so the burst fades without changing hue.
        b.endColor = Color{from.r, from.g, from.b, 0};
        b.gravity = 2;
        b.playOnStart = true;
        root.add<DestroyByTime>().destroyTime = kBurstLife;
    };
}

// Pooled pops: a flash and a ring of shards that switch their copy off when they are done. A big
// group pops 20 bubbles or more within a few tenths of a second.
constexpr int kPopCopies = 32, kChainCopies = 8;

void pooledPop(Object& root) {
    auto& flash = root.add<platform::ParticleBurst>();
    flash.sprite = "glow";
    flash.count = 1;
    // With no speed the single glow stays where it is and only grows and fades.
    flash.speedMin = flash.speedMax = 0;
    flash.lifeMin = flash.lifeMax = 0.22f;
    flash.startSize = 0.35f;
    flash.endSize = 1.0f;
    flash.startColor = Color::hex(0xffffff, 0.85f);
    flash.endColor = Color::hex(0xfff6c0, 0);
    auto& shards = root.add<platform::ParticleBurst>();
    shards.sprite = "shard";
    shards.count = 9;
    shards.speedMin = 1.6f;
    shards.speedMax = 3.4f;
    shards.lifeMin = 0.35f;
    shards.lifeMax = 0.6f;
    shards.gravity = 5;
    shards.drag = 1.5f;
    shards.startSize = 0.2f;
    shards.endSize = 0.05f;
    shards.startColor = Color::hex(0xf4fbff);
    shards.endColor = Color::hex(0xbfe8ff, 0);
    // Set on the shards because they last longest, up to 0.6 against the flash's 0.22. On the
    // flash it would switch the shared object off while shards were still flying.
    shards.deactivateWhenDone = true;
}

// A single burst, so it carries the switch-off itself.
void pooledChainBreak(Object& root) {
    auto& links = root.add<platform::ParticleBurst>();
    links.sprite = "spark";
    links.count = 10;
    links.speedMin = 1.2f;
    links.speedMax = 2.8f;
    links.gravity = 6;
    links.startSize = 0.16f;
    links.startColor = Color::hex(0xdfe5ee);
    links.endColor = Color::hex(0x6c7482, 0);
    links.deactivateWhenDone = true;
}

// The renderer gets no sprite here; the pictures go to bombAnimation as a list, in playing order.
void buildBombExplosion(Object& root) {
    auto& s = root.add<platform::SpriteRenderer>();
    s.sortingLayer = "Effects";
    root.setLocalScale(2.2f);
    auto& bomb = root.add<bombAnimation>();
    for (int i = 0; i < art::kExplosionFrames; ++i) bomb.bombAnimationSprite.push_back("explosion_" + std::to_string(i));
}

// Rain over the field: tiles of streaks, one more than the view needs so the column never shows a gap.
constexpr float kRainTile = 4;
// Five tiles of height 4 make a column of 20.
constexpr int kRainTiles = 5;
constexpr float kRainSpeed = 0.9f;

void buildRain(Engine& e) {
    Object& rain = e.create("Rain");
    // Starts one tile height above the bottom edge of the view.
    rain.setPosition(Vec3{0, playfield::kCameraY - playfield::kCameraHalfHeight + kRainTile, 0});
    auto& r = rain.add<Rain>();
    r.speed = kRainSpeed;
    r.tileHeight = kRainTile;
    for (int i = 0; i < kRainTiles; ++i) {
        // Tiles get no position of their own here; Rain receives them in order, together with
        // their height.
        Object& tile = e.create("RainTile" + std::to_string(i), &rain);
        auto& s = tile.add<platform::SpriteRenderer>();
        s.sprite = "rain";
        s.sortingLayer = "Foreground";
        // Below the 30 of the baby panda in the same sorting layer, so the rain falls behind it.
        s.order = 10;
        r.tiles.push_back(platform::ref(tile));
    }
    // Off until switched on; the play controller gets the reference for that, if there is one.
    rain.setActive(false);
    if (mainscript* play = e.findFirst<mainscript>(true)) play->rainEffect = platform::ref(rain);
}

// Shows the same picture as a plus3 bubble, at 0.3 of its size.
void buildPickup(Object& root) {
    auto& s = root.add<platform::SpriteRenderer>();
    s.sprite = "ball_plus3";
    s.sortingLayer = "Effects";
    root.setLocalScale(kPickupScale);
    root.add<PlusBall>();
}

} // namespace

// boostMark and burst are called at once and return the builder to store; the other functions are
// builders themselves and are passed uncalled.
void registerEffects(platform::Resources& r) {
    r.registerTemplate("Particles/Rainbow", boostMark("glow", Color::hex(0xff7ae0, 0.8f), 1.3f));
    r.registerTemplate("Particles/Fireball", boostMark("spark", Color::hex(0xff8a1f, 0.9f), 1.2f));
    r.registerTemplate("Particles/ThunderH", boostMark("spark", Color::hex(0xfff35a, 0.9f), 1.2f));
    r.registerTemplate("Particles/ThunderV", boostMark("spark", Color::hex(0x7fd7ff, 0.9f), 1.2f));
    r.registerTemplate("Particles/BubbleExplosion", pooledPop);
    r.registerTemplate("Particles/Blast", burst(Color::hex(0xffa040), 14, 4, 0.22f));
    r.registerTemplate("Particles/ChainExplosion", pooledChainBreak);
    r.registerTemplate("Prefabs/BombExplosion", buildBombExplosion);
    r.registerTemplate("Prefabs/PlusBall", buildPickup);
}

void buildEffects(Engine& e) {
    Object& pool = e.create("EffectManager");
    auto& effects = pool.add<EffectManager>();
    // 32 copies cover a group of 20 pops and leave 12 for a group that follows before the first
    // copies, busy for up to 0.6, are free again.
    effects.effectDetails.push_back({{"Particles/BubbleExplosion"}, kPopCopies, {}});
    effects.effectDetails.push_back({{"Particles/ChainExplosion"}, kChainCopies, {}});
    buildRain(e);
}

} // namespace content
