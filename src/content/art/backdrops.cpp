// Play backdrops (one per band of five levels) and the level map's backdrop.
#include "content/art/art.h"
#include "content/art/painters.h"

#include <cmath>
#include <cstdint>
#include <string>

namespace content::art {

namespace {

using platform::SpriteLibrary;

// Used as both world and design size, so painters work in world units around the centre: x from
// -3.2 to 3.2, y from -5.7 at the bottom to 5.7.
constexpr Vec2 kBackdrop{kBackdropWidth, kBackdropHeight};

// night chooses between a moon with stars and a sun with clouds, and also sets the vignette's
// strength and the stalks' colour.
struct Theme {
    Color skyTop, skyBottom, hillFar, hillNear, ground, groundEdge;
    bool night;
    Color accent;  // sun or moon
};

// One united shape, not four fills: the caller paints it in translucent white, and overlapping
// fills would show denser patches where the puffs meet.
Shape cloud(Vec2 at, float size) {
    return unite({circle(at + Vec2{-0.35f, 0} * size, 0.28f * size), circle(at + Vec2{0, 0.12f} * size, 0.38f * size),
                  circle(at + Vec2{0.38f, 0.02f} * size, 0.26f * size),
                  roundedRect(at + Vec2{0, -0.1f} * size, Vec2{1.1f, 0.3f} * size, 0.15f * size)});
}

void bambooStalk(Canvas& c, float x, float bottom, float top, float width, Color tint) {
    Shape stalk = roundedRect({x, (bottom + top) / 2}, {width, top - bottom}, width * 0.4f);
    c.fill(stalk, linear({x - width / 2, 0}, {x + width / 2, 0}, {{0, lighter(tint, 0.3f)}, {0.5f, tint}, {1, darker(tint, 0.35f)}}));
    // Joints start 0.7 above the foot and repeat every 0.9: a stalk from -5.7 to 3.7 gets ten, the
    // last at 3.1.
    for (float y = bottom + 0.7f; y < top; y += 0.9f)
        c.fill(roundedRect({x, y}, {width * 1.15f, 0.05f}, 0.025f), darker(tint, 0.45f));
}

// Paints back to front. paint in art.cpp may run this once per band, so everything must follow
// from the arguments alone; a star that moved between runs would be cut at a band's edge.
void playBackdrop(Canvas& c, const Theme& t, int seed) {
    float w = kBackdrop.x / 2, h = kBackdrop.y / 2;
    // Two percent oversize keeps the blended rim outside the picture. The sky reaches its bottom
    // colour 65 % of the way down, at y = -1.71, and holds it from there.
    c.fill(roundedRect({}, kBackdrop * 1.02f, 0), linear({0, h}, {0, -h}, {{0, t.skyTop}, {0.65f, t.skyBottom}}));
    if (t.night) {
        for (std::uint32_t i = 0; i < 70; ++i) {
            Vec2 at{(scatter(i, 1) - 0.5f) * 2 * w, h - scatter(i, 2) * h * 1.3f};
            float r = 0.015f + 0.03f * scatter(i, 3);
            c.glow(circle(at, r), withAlpha(kWhite, 0.5f + 0.5f * scatter(i, 4)), r);
        }
        c.glow(circle({1.6f, 3.9f}, 0.55f), withAlpha(t.accent, 0.35f), 0.6f);
        // Cutting a shifted disc out of the moon leaves a crescent at the lower left, with the sky
        // showing through the bite.
        c.fill(subtract(circle({1.6f, 3.9f}, 0.5f), circle({1.85f, 4.1f}, 0.42f)), t.accent);
    } else {
        c.glow(circle({-1.7f, 3.8f}, 0.6f), withAlpha(t.accent, 0.5f), 0.8f);
        c.fill(circle({-1.7f, 3.8f}, 0.5f), t.accent, 0.02f);
        for (std::uint32_t i = 0; i < 5; ++i) {
            Vec2 at{(scatter(i, 11 + std::uint32_t(seed)) - 0.5f) * 2 * w, 1.0f + 3.8f * scatter(i, 12 + std::uint32_t(seed))};
            c.fill(cloud(at, 0.8f + 0.7f * scatter(i, 13)), withAlpha(kWhite, 0.75f), 0.04f);
        }
    }
    // Rolling hills behind the launcher, far ones paler.
    c.fill(unite({circle({-2.6f, -6.2f}, 3.4f), circle({1.2f, -7.0f}, 4.0f), circle({3.6f, -5.6f}, 2.6f)}), t.hillFar, 0.03f);
    // The near hills top out at -4.4 and the ground strip at -4.6, so just a low rim of them stays
    // visible above it.
    c.fill(unite({circle({-1.4f, -8.0f}, 3.6f), circle({3.0f, -8.2f}, 3.8f)}), t.hillNear, 0.03f);
    c.fill(roundedRect({0, -h + 0.55f}, {kBackdrop.x * 1.02f, 1.1f}, 0),
           linear({0, -h + 1.1f}, {0, -h}, {{0, t.ground}, {1, darker(t.ground, 0.3f)}}));
    c.fill(roundedRect({0, -h + 1.1f}, {kBackdrop.x * 1.02f, 0.08f}, 0.04f), t.groundEdge);
    // A gentle vignette pulls the eye to the board.
    c.fill(roundedRect({}, kBackdrop * 1.02f, 0),
           radial({0, 0.5f}, h * 1.15f, {{0.55f, Color::hex(0x000020, 0)}, {1, Color::hex(0x100020, t.night ? 0.45f : 0.25f)}}));
}

// The stalks framing one side of the field (side -1 left, +1 right), standing at the walls the shot
// rebounds from; the backdrop behind them covers whatever the window shows beyond.
void sideStalks(Canvas& c, const Theme& t, int seed, float side) {
    const float w = kPlaySideWidth / 2, h = kBackdrop.y / 2;
    const Color stalk = t.night ? Color::hex(0x2f5a6a) : Color::hex(0x5fae38);
    for (int i = 0; i < 2; ++i) {
        // The outer stalk comes first; the inner one is 1.2 shorter and darker. With seed 0 the
        // left pair ends at 3.7 and 2.5, the right pair at 2.9 and 1.7.
        const float top = h - 2.0f - 1.2f * float(i) - float(seed % 2) - (side > 0 ? 0.8f : 0);
        bambooStalk(c, side * (w - 0.12f - 0.3f * float(i)), -h, top, 0.2f, darker(stalk, 0.15f * float(i)));
    }
}

void mapBackdrop(Canvas& c) {
    float w = kBackdrop.x / 2, h = kBackdrop.y / 2;
    c.fill(roundedRect({}, kBackdrop * 1.02f, 0), linear({0, h}, {0, -h}, {{0, Color::hex(0x8ad85a)}, {1, Color::hex(0x5ab83a)}}));
    // Meadow patches, then a winding sand path that the level buttons sit on. The path leaves the
    // top where it enters the bottom, so the map can stack copies of this picture.
    for (std::uint32_t i = 0; i < 14; ++i) {
        Vec2 at{(scatter(i, 21) - 0.5f) * 2 * w, (scatter(i, 22) - 0.5f) * 2 * h};
        c.fill(ellipse(at, {0.6f + 0.6f * scatter(i, 23), 0.3f + 0.3f * scatter(i, 24)}), Color::hex(0xa6e870, 0.5f), 0.15f);
    }
    // A zero-radius start for the unions; the path runs through the origin, so the point
    // disappears in it.
    Shape path = circle({}, 0);
    const int steps = 48;
    Vec2 prev{};
    for (int i = 0; i <= steps; ++i) {
        float y = -h + 2 * h * float(i) / float(steps);
        // Two whole waves over the height: the phase runs from minus one full turn to plus one, so
        // x is 0 with the same slope at both ends. A fractional number of waves would break the
        // stacking.
        Vec2 p{1.4f * std::sin(y / (2 * h) * 2 * platform::kPi * 2), y};
        // Round ends close the bends between segments, and each part is exact, so Canvas::cover
        // can still settle whole blocks of this long union.
        if (i > 0) path = unite(std::move(path), capsule(prev, p, 0.55f));
        prev = p;
    }
    c.fill(grow(path, 0.06f), Color::hex(0xc89a5a));
    c.fill(path, Color::hex(0xf6dca0));
    for (std::uint32_t i = 0; i < 16; ++i) {
        float side = i % 2 ? 1.0f : -1.0f;
        Vec2 at{side * (2.2f + 0.7f * scatter(i, 31)), (scatter(i, 32) - 0.5f) * 2 * (h - 0.5f)};
        float r = 0.35f + 0.2f * scatter(i, 33);
        c.shadow(circle(at, r), {0.08f, -0.12f}, 0.08f, 0.3f);
        c.fill(roundedRect(at - Vec2{0, r}, {0.12f, 0.4f}, 0.04f), Color::hex(0x8a5a2a));
        c.fill(circle(at, r), radial(at + Vec2{-0.1f, 0.12f}, r * 1.3f, {{0, Color::hex(0x7ad84a)}, {1, Color::hex(0x2f8a28)}}));
    }
    for (std::uint32_t i = 0; i < 40; ++i) {
        Vec2 at{(scatter(i, 41) - 0.5f) * 2 * w, (scatter(i, 42) - 0.5f) * 2 * h};
        Color petal = scatter(i, 43) > 0.5f ? Color::hex(0xffffff) : Color::hex(0xffd84a);
        c.fill(regularStar(at, 5, 0.07f, 0.04f), petal);
        c.fill(circle(at, 0.025f), Color::hex(0xff9a2a));
    }
}

} // namespace

void registerBackdropArt(SpriteLibrary& lib) {
    const Theme themes[] = {
        {Color::hex(0x5cc4ff), Color::hex(0xd8f4ff), Color::hex(0x9ad86a), Color::hex(0x6cc048), Color::hex(0x5aa83a),
         Color::hex(0xb8ec8a), false, Color::hex(0xfff2a0)},
        {Color::hex(0xff8a8a), Color::hex(0xffe2a8), Color::hex(0xd890c0), Color::hex(0xa86ab0), Color::hex(0x7a4a9a),
         Color::hex(0xe8a8e0), false, Color::hex(0xfff0c0)},
        {Color::hex(0x141a52), Color::hex(0x5a4a9c), Color::hex(0x2a3a7a), Color::hex(0x1c2a5a), Color::hex(0x18204a),
         Color::hex(0x4a6ab8), true, Color::hex(0xfff6d0)},
        {Color::hex(0xff9ad0), Color::hex(0xfff0f4), Color::hex(0xffb870), Color::hex(0xf08a4a), Color::hex(0xc86a3a),
         Color::hex(0xffd0a0), false, Color::hex(0xffffff)},
    };
    // The index doubles as the seed, while sprite names count from 1. Keep the bound in step with
    // themes and kPlayBackdrops.
    for (int i = 0; i < 4; ++i) {
        // The painters capture this by value, as they run after the local themes array is gone.
        Theme theme = themes[i];
        addSprite(lib, "background_" + std::to_string(i + 1), "backdrops", kBackdrop, kBackdrop,
                  [theme, i](Canvas& c) { playBackdrop(c, theme, i); });
        const Vec2 side{kPlaySideWidth, kBackdrop.y};
        for (float at : {-1.0f, 1.0f})
            addSprite(lib, std::string(at < 0 ? "sideLeft_" : "sideRight_") + std::to_string(i + 1), "backdrops", side,
                      side, [theme, i, at](Canvas& c) { sideStalks(c, theme, i, at); });
    }
    addSprite(lib, "mapBackground", "backdrops", kBackdrop, kBackdrop, mapBackdrop);
}

} // namespace content::art
