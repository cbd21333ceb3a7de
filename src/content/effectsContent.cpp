#include "content/effectsContent.h"

#include "creatures/DestroyByTime.h"
#include "creatures/PlusBall.h"
#include "platform/engine.h"
#include "platform/render.h"

namespace content {

namespace {

using platform::Color;
using platform::Object;

constexpr float kBurstLife = 1;
constexpr float kPickupScale = 0.3f;

// A glow that rides on a boosted launcher bubble, drawn over its face.
platform::Resources::Builder boostMark(const char* sprite, Color color, float scale) {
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
        b.speedMin = speed / 2;
        b.speedMax = speed;
        b.startSize = size;
        b.startColor = from;
        b.endColor = Color{from.r, from.g, from.b, 0};
        b.gravity = 2;
        b.playOnStart = true;
        root.add<DestroyByTime>().destroyTime = kBurstLife;
    };
}

void buildPickup(Object& root) {
    auto& s = root.add<platform::SpriteRenderer>();
    s.sprite = "ball_plus3";
    s.sortingLayer = "Effects";
    root.setLocalScale(kPickupScale);
    root.add<PlusBall>();
}

} // namespace

void registerEffects(platform::Resources& r) {
    r.registerTemplate("Particles/Rainbow", boostMark("glow", Color::hex(0xff7ae0, 0.8f), 1.3f));
    r.registerTemplate("Particles/Fireball", boostMark("spark", Color::hex(0xff8a1f, 0.9f), 1.2f));
    r.registerTemplate("Particles/ThunderH", boostMark("spark", Color::hex(0xfff35a, 0.9f), 1.2f));
    r.registerTemplate("Particles/ThunderV", boostMark("spark", Color::hex(0x7fd7ff, 0.9f), 1.2f));
    r.registerTemplate("Particles/BubbleExplosion", burst(Color::white(), 10, 3, 0.18f));
    r.registerTemplate("Particles/Blast", burst(Color::hex(0xffa040), 14, 4, 0.22f));
    r.registerTemplate("Particles/ChainExplosion", burst(Color::hex(0xb8c0cc), 8, 2.5f, 0.14f));
    r.registerTemplate("Prefabs/PlusBall", buildPickup);
}

} // namespace content
