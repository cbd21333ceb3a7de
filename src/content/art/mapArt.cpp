// The level map: five themed screens with the winding path, the level buttons' pieces, the
// walking character and the level list's buttons.
#include "content/art/art.h"
#include "content/art/painters.h"
#include "content/mapLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

namespace content::art {

namespace {

using platform::SpriteLibrary;


// Picks the scenery that decoration() places beside the path. Beach also brings the sea in
// mapScreen(), and Mushrooms the small floating lights. decoration() has no default case, so an
// enumerator added here draws nothing until it gets a case there.
enum class Decor { Trees, Beach, Pines, Candy, Mushrooms };

// The share of a screen's height at each end over which its ground turns into its neighbour's.
constexpr float kSeamBlend = 0.14f;

// The colours of one screen. top and bottom end the vertical background gradient, patch is laid
// over it half transparent, and pathEdge serves twice: as the rim of the path and, fainter, as its
// stepping stones.
struct MapTheme {
    Color top, bottom, patch, pathFill, pathEdge;
    Decor decor;
};

// Rows are matched by position: row i becomes the sprite "mapScreen_" plus i + 1. The array takes
// its size from the layout, so a surplus row does not compile, while a missing one would be
// value-initialised and get Decor::Trees.
const MapTheme kThemes[maplayout::kThemes] = {
    {Color::hex(0x7ed850), Color::hex(0x4fb036), Color::hex(0xa6ec70), Color::hex(0xf8e0a8), Color::hex(0xb8864a), Decor::Trees},
    {Color::hex(0xf8e2a0), Color::hex(0xf0cc78), Color::hex(0xfff0c4), Color::hex(0xfff8e4), Color::hex(0xc89a5a), Decor::Beach},
    {Color::hex(0xe8f4ff), Color::hex(0xbcdcf4), Color::hex(0xffffff), Color::hex(0x9cc8ec), Color::hex(0x5a88b8), Decor::Pines},
    {Color::hex(0xffc8e4), Color::hex(0xf49ac8), Color::hex(0xffe0f0), Color::hex(0xfff4fa), Color::hex(0xd0609a), Decor::Candy},
    {Color::hex(0x2a3a6a), Color::hex(0x1a2448), Color::hex(0x3a4c84), Color::hex(0xc8b4e8), Color::hex(0x6a54a0), Decor::Mushrooms},
};

// Here at is the centre of the crown, not the foot of the tree. The trunk is centred r below it
// and drawn first, so the crown hides its upper part and 0.225 of it shows below.
void roundTree(Canvas& c, Vec2 at, float r) {
    c.shadow(circle(at, r), {0.1f, -0.14f}, 0.1f, 0.3f);
    c.fill(roundedRect(at - Vec2{0, r}, {0.14f * r / 0.4f, 0.45f}, 0.04f), Color::hex(0x8a5a2a));
    c.fill(circle(at, r), radial(at + Vec2{-0.12f, 0.14f}, r * 1.3f, {{0, Color::hex(0x8ae05a)}, {1, Color::hex(0x2f8a28)}}));
    c.fill(circle(at + Vec2{r * 0.35f, r * 0.1f}, 0.05f), Color::hex(0xff4a4a));
}

// Here at is the foot of the trunk. The five leaves fan out at 20, 55, 90, 125 and 160 degrees,
// symmetric about the vertical. Each is 0.42 in half length against a half distance of 0.375 to
// its tip, so they overlap at the crown and leave no gap.
void palm(Canvas& c, Vec2 at, float size, float lean) {
    const Vec2 top = at + Vec2{lean, 1.1f * size};
    c.fill(capsule(at, top, 0.12f * size), Color::hex(0xa8743a));
    for (int i = 0; i < 5; ++i) {
        const float a = 20.0f + 35.0f * float(i);
        const Vec2 tip = top + platform::rotated({0.75f * size, 0}, a) * 1.0f;
        c.fill(ellipse((top + tip) * 0.5f, {0.42f * size, 0.1f * size}, a), Color::hex(0x3aa84a));
    }
    c.fill(circle(top + Vec2{0.05f, -0.08f}, 0.08f * size), Color::hex(0x6a4a2a));
}

// Tiers are drawn from the bottom up. Each starts 0.3 above the last but is 0.45 tall, so
// neighbours overlap by 0.15, and the half widths shrink from 0.55 to 0.42 to 0.29, all times
// size.
void pine(Canvas& c, Vec2 at, float size) {
    c.fill(roundedRect(at + Vec2{0, -0.1f * size}, {0.14f * size, 0.3f * size}, 0.03f), Color::hex(0x7a5030));
    for (int i = 0; i < 3; ++i) {
        const float y = at.y + size * (0.05f + 0.3f * float(i));
        const float w = size * (0.55f - 0.13f * float(i));
        Shape layer = polygon({{at.x - w, y}, {at.x + w, y}, {at.x, y + 0.45f * size}});
        c.fill(layer, Color::hex(0x2f7a5a));
        c.fill(intersect(layer, halfPlane({0, y + 0.3f * size}, {0, -1})), kWhite);
    }
}

// The stick ends at 0.8 while the head reaches down to 0.95 - 0.32 = 0.63, so drawing the stick
// first hides its tip. The two arcs stop short of a full turn, which makes them read as a swirl
// rather than as rings.
void lollipop(Canvas& c, Vec2 at, float size, Color swirl) {
    c.fill(capsule(at, at + Vec2{0, 0.8f * size}, 0.06f * size), Color::hex(0xfff8f0));
    const Vec2 head = at + Vec2{0, 0.95f * size};
    c.shadow(circle(head, 0.32f * size), {0.05f, -0.08f}, 0.06f, 0.3f);
    c.fill(circle(head, 0.32f * size), kWhite);
    c.fill(arc(head, 0.2f * size, 0, 300, 0.08f * size), swirl);
    c.fill(arc(head, 0.08f * size, 90, 360, 0.06f * size), swirl);
}

void mushroom(Canvas& c, Vec2 at, float size) {
    c.fill(roundedRect(at + Vec2{0, 0.15f * size}, {0.22f * size, 0.34f * size}, 0.06f), Color::hex(0xf4ecd8));
    // The half plane's normal points away from the part that is kept, so {0, -1} keeps what lies
    // above the line and gives the cap its flat underside.
    Shape cap = intersect(ellipse(at + Vec2{0, 0.32f * size}, {0.4f * size, 0.3f * size}), halfPlane(at + Vec2{0, 0.3f * size}, {0, -1}));
    // The glow goes over the stem but under the cap, so it tints the stem and leaves the cap's
    // colour alone.
    c.glow(circle(at + Vec2{0, 0.4f * size}, 0.5f * size), Color::hex(0x8a6aff, 0.25f), 0.3f);
    c.fill(cap, Color::hex(0xa05ae8));
    for (Vec2 d : {Vec2{-0.16f, 0.42f}, Vec2{0.12f, 0.5f}, Vec2{0.2f, 0.36f}}) c.fill(circle(at + d * size, 0.05f * size), kWhite);
}

// How far a decoration of size 1 reaches above and below the point it stands on.
struct Reach {
    float up, down;
};
Reach reachOf(Decor decor) {
    switch (decor) {
    case Decor::Trees: return {0.45f, 0.6f};
    case Decor::Beach: return {1.85f, 0.15f};
    case Decor::Pines: return {1.1f, 0.25f};
    case Decor::Candy: return {1.3f, 0.1f};
    case Decor::Mushrooms: return {0.9f, 0.05f};
    }
    return {1, 1};
}

void decoration(Canvas& c, Decor decor, Vec2 at, float size, std::uint32_t i) {
    switch (decor) {
    case Decor::Trees: roundTree(c, at, 0.35f * size); break;
    // The lean shifts the top by -0.25 to 0.25 and is not scaled by size, so small palms bend more
    // sharply.
    case Decor::Beach: palm(c, at, size, (scatter(i, 7) - 0.5f) * 0.5f); break;
    case Decor::Pines: pine(c, at, size); break;
    case Decor::Candy:
        lollipop(c, at, size, i % 2 ? Color::hex(0xff4a8a) : Color::hex(0x4ab8ff));
        break;
    case Decor::Mushrooms: mushroom(c, at, size); break;
    }
}

void mapScreen(Canvas& c, const MapTheme& t, int screen) {
    const float w = maplayout::kScreenWidth / 2, h = maplayout::kScreenHeight / 2;
    const auto salt = std::uint32_t(screen) * 17u;
    // The themes follow each other up the map in a cycle: each screen's edges take the colour
    // halfway to its neighbour's, which that neighbour's edge shares, so the ground runs on
    // across every seam and turns from one theme to the next over the last stretch of a screen.
    const MapTheme& above = kThemes[(screen + 1) % maplayout::kThemes];
    const MapTheme& below = kThemes[(screen + maplayout::kThemes - 1) % maplayout::kThemes];
    auto seamed = [&](Color top, Color aboveBottom, Color bottom, Color belowTop) {
        return linear({0, h}, {0, -h},
                      {{0, mix(top, aboveBottom, 0.5f)}, {kSeamBlend, top}, {1 - kSeamBlend, bottom},
                       {1, mix(bottom, belowTop, 0.5f)}});
    };
    c.fill(roundedRect({}, {2 * w + 0.1f, 2 * h + 0.1f}, 0), seamed(t.top, above.bottom, t.bottom, below.top));
    // The lighter patches keep off the ends, where a neighbour would cut them straight.
    for (std::uint32_t i = 0; i < 18; ++i) {
        const Vec2 at{(scatter(i, salt + 1) - 0.5f) * 2 * w, (scatter(i, salt + 2) - 0.5f) * 2 * (h - 1.4f)};
        c.fill(ellipse(at, {0.7f + 0.7f * scatter(i, salt + 3), 0.3f + 0.3f * scatter(i, salt + 4)}), withAlpha(t.patch, 0.5f), 0.2f);
    }
    if (t.decor == Decor::Beach)
        for (float side : {-1.0f, 1.0f}) {
            // Sea along both edges, with a line of foam.
            // A gently curved coast: the sea's edge bulges in at the middle of the screen.
            // It closes before the screen's ends, which the next theme's ground meets.
            Shape sea = ellipse({side * (w + 1.3f), 0}, {2.2f, h * (1 - kSeamBlend)});
            c.fill(grow(sea, 0.12f), withAlpha(kWhite, 0.8f), 0.05f);
            c.fill(sea, linear({side * 3.0f, 0}, {side * w, 0}, {{0, Color::hex(0x5ad0e8)}, {1, Color::hex(0x1a8ac8)}}));
        }
    if (t.decor == Decor::Mushrooms)
        for (std::uint32_t i = 0; i < 40; ++i) {
            const Vec2 at{(scatter(i, salt + 5) - 0.5f) * 2 * w, (scatter(i, salt + 6) - 0.5f) * 2 * (h - 0.1f)};
            c.glow(circle(at, 0.03f), Color::hex(0xfff4a0, 0.8f), 0.06f);
        }
    // The path: a dark edge, then the fill, then stepping stones of a lighter shade.
    // Long pieces: the canvas pays for each piece's box, and short ones overlap many times.
    const int steps = 36;
    for (int pass = 0; pass < 2; ++pass) {
        // Begun below the screen on the path itself, so that it meets the screen under it.
        Vec2 prev{maplayout::pathX(-h - 0.2f), -h - 0.2f};
        for (int i = 1; i <= steps; ++i) {
            const float y = -h - 0.2f + (2 * h + 0.4f) * float(i) / float(steps);
            const Vec2 p{maplayout::pathX(y), y};
            c.fill(capsule(prev, p, pass == 0 ? 0.86f : 0.7f),
                   pass == 0 ? seamed(t.pathEdge, above.pathEdge, t.pathEdge, below.pathEdge)
                             : seamed(t.pathFill, above.pathFill, t.pathFill, below.pathFill));
            prev = p;
        }
    }
    for (int i = 0; i < 24; ++i) {
        const float y = -h + (float(i) + 0.5f) * 2 * h / 24;
        c.fill(ellipse({maplayout::pathX(y) + 0.12f * std::sin(float(i) * 2.1f), y}, {0.14f, 0.08f}), withAlpha(t.pathEdge, 0.35f));
    }
    // Decorations in the room the path leaves on each side.
    // Each whole, with its glow or shadow, within the screen: one reaching past an end would be cut
    // straight there, where the next screen's ground goes on without it.
    constexpr float kSoftEdge = 0.3f;
    const Reach reach = reachOf(t.decor);
    for (std::uint32_t i = 0; i < 22; ++i) {
        const float size = 0.8f + 0.5f * scatter(i, salt + 10);
        const float y = std::clamp(-h + 0.4f + (2 * h - 0.8f) * scatter(i, salt + 8), -h + reach.down * size + kSoftEdge,
                                   h - reach.up * size - kSoftEdge);
        const float px = maplayout::pathX(y);
        const float side = i % 2 ? 1.0f : -1.0f;
        const float room = w - 0.3f - (side * px + 0.9f);
        if (room < 0.5f) continue;
        const float x = side * (w - 0.3f) - side * room * scatter(i, salt + 9) * 0.8f;
        decoration(c, t.decor, {x, y}, size, i);
    }
}

void character(Canvas& c) {
    // A small panda explorer: body, scarf, head.
    c.shadow(ellipse({0, -0.5f}, {0.3f, 0.08f}), {0, 0}, 0.05f, 0.4f);
    c.fill(ellipse({0, -0.22f}, {0.26f, 0.28f}), kWhite);
    c.fill(ellipse({-0.12f, -0.45f}, {0.09f, 0.07f}), kInk);
    c.fill(ellipse({0.12f, -0.45f}, {0.09f, 0.07f}), kInk);
    c.fill(roundedRect({0, 0.02f}, {0.46f, 0.1f}, 0.05f), Color::hex(0xff4a5a));
    c.fill(polygon({{0.12f, 0.0f}, {0.28f, -0.22f}, {0.2f, -0.24f}, {0.06f, -0.02f}}), Color::hex(0xe03a4a));
    // The head comes last: its lower edge, at 0.26 - 0.4 * 0.62 = 0.012, overlaps the scarf, whose
    // top is at 0.07, and so hides the neck.
    pandaHead(c, {0, 0.26f}, 0.62f, 0, 0);
}

void currentGlow(Canvas& c) {
    c.glow(circle({}, 0.42f), Color::hex(0xfff2a0, 0.6f), 0.2f);
    c.fill(outline(circle({}, 0.55f), 0.05f), Color::hex(0xffffff, 0.8f));
}

// Points down at the first level for a player who has not tapped yet.
void hintArrow(Canvas& c) {
    const Shape arrow = polygon({{-0.13f, 0.3f}, {0.13f, 0.3f}, {0.13f, 0.02f}, {0.26f, 0.02f}, {0, -0.3f}, {-0.26f, 0.02f},
                                 {-0.13f, 0.02f}});
    c.shadow(arrow, {0.03f, -0.05f}, 0.04f, 0.35f);
    c.fill(grow(arrow, 0.04f), kInk);
    c.fill(arrow, linear({0, 0.3f}, {0, -0.3f}, {{0, Color::hex(0xfff3a0)}, {1, kGold}}));
}

void lockedButton(Canvas& c) { glossyBall(c, Color::hex(0x9a9ab0), Symbol::None); }
void wonButton(Canvas& c) { glossyBall(c, Color::hex(0xffa42a), Symbol::None); }

// Stars fill from the left: filled = 2 gives gold, gold, faint. The grown brown copy lies beneath
// each gold star as its rim; 0.2 + 0.025 just fits the plate's half height of 0.23.
void solidStars(Canvas& c, int filled) {
    c.fill(roundedRect({0, 0}, {1.5f, 0.46f}, 0.23f), Color::hex(0x2a2250, 0.7f));
    for (int i = 0; i < 3; ++i) {
        Shape s = regularStar({-0.46f + 0.46f * float(i), 0}, 5, 0.2f, 0.09f);
        if (i < filled) {
            c.fill(grow(s, 0.025f), Color::hex(0xa8600a));
            c.fill(s, linear({0, 0.2f}, {0, -0.2f}, {{0, Color::hex(0xfff3a0)}, {1, kGold}}));
        } else {
            c.fill(s, Color::hex(0xffffff, 0.3f));
        }
    }
}

// The strokes' centre lines reach 0.48 * 0.36 = 0.173 from the middle; half a stroke and the
// outline add 0.085, which makes 0.258 of the 0.27 that the registered design box allows. A taller
// digit or thicker outline needs a larger box.
void mapDigit(Canvas& c, int value) {
    const Shape d = digit(value, {0, 0}, 0.36f, 0.09f);
    c.fill(grow(d, 0.04f), kInk);
    c.fill(d, kWhite);
}

// Beside the play field in a wide window: deep blue with faint bubbles. It tiles down: every
// bubble near an edge is drawn again one tile further.
void screenSide(Canvas& c) {
    const Vec2 tile{2, 4};
    c.fill(roundedRect({}, tile * 1.02f, 0), linear({-1, 0}, {1, 0}, {{0, Color::hex(0x141a3c)}, {1, Color::hex(0x24306a)}}));
    const Color tints[] = {Color::hex(0x3fb4ff), Color::hex(0xff5a7a), Color::hex(0xffd23a), Color::hex(0x5ad85a)};
    for (std::uint32_t i = 0; i < 9; ++i) {
        const Vec2 at{(scatter(i, 71) - 0.5f) * 1.6f, (scatter(i, 72) - 0.5f) * tile.y};
        const float r = 0.12f + 0.22f * scatter(i, 73);
        // A bubble at y = 1.9 with radius 0.3 sticks out 0.2 above the tile; its copy at -2.1
        // paints that missing piece at the bottom. The radius stays below 0.35, so one tile either
        // way is enough.
        for (float shift : {-tile.y, 0.0f, tile.y}) {
            const Vec2 p = at + Vec2{0, shift};
            c.fill(circle(p, r), withAlpha(tints[i % 4], 0.18f));
            c.fill(outline(circle(p, r), 0.03f), withAlpha(tints[i % 4], 0.45f));
            c.fill(circle(p + Vec2{-0.35f, 0.35f} * r, 0.22f * r), withAlpha(kWhite, 0.35f));
        }
    }
}

// Along the bottom of the map's view: a hedge of grass tufts and flowers.
void mapBottom(Canvas& c) {
    const float w = 1.8f;
    c.fill(roundedRect({0, -0.09f}, {2 * w + 0.1f, 0.1f}, 0), Color::hex(0x3a8a2a));
    for (int i = 0; i < 28; ++i) {
        const float x = -w + (float(i) + 0.5f) * 2 * w / 28;
        // Tufts stand 3.6 / 28 = 0.129 apart and are 0.18 wide, so they overlap into a closed
        // hedge. Their tops, at -0.12 + 1.5 * h, reach 0.06 at most, inside the box's half height
        // of 0.125.
        const float h = 0.07f + 0.05f * scatter(std::uint32_t(i), 81);
        c.fill(ellipse({x, -0.12f + h * 0.5f}, {0.09f, h}), i % 2 ? Color::hex(0x4aa83a) : Color::hex(0x5fc04a));
    }
    for (int i = 0; i < 9; ++i) {
        const Vec2 at{-w + 0.2f + (2 * w - 0.4f) * scatter(std::uint32_t(i), 82), -0.02f + 0.04f * scatter(std::uint32_t(i), 83)};
        c.fill(regularStar(at, 5, 0.045f, 0.025f), i % 2 ? Color::hex(0xffffff) : Color::hex(0xff8ac0));
        c.fill(circle(at, 0.015f), Color::hex(0xffd23a));
    }
}

} // namespace

void registerMapArt(SpriteLibrary& lib) {
    addSprite(lib, "mapBottom", "map", {3.6f, 0.25f}, {3.6f, 0.25f}, mapBottom, {0.5f, 0.0f});
    addSprite(lib, "screenSide", "backdrops", {2, 4}, {2, 4}, screenSide);
    const Vec2 screen{maplayout::kScreenWidth, maplayout::kScreenHeight};
    for (int i = 0; i < maplayout::kThemes; ++i) {
        const MapTheme theme = kThemes[i];
        addSprite(lib, "mapScreen_" + std::to_string(i + 1), "backdrops", screen, screen,
                  [theme, i](Canvas& c) { mapScreen(c, theme, i); });
    }
    addSprite(lib, "mapCharacter", "map", {0.9f, 1.1f}, {0.9f, 1.1f}, character, {0.5f, 0.05f});
    addSprite(lib, "hintArrow", "map", {0.6f, 0.7f}, {0.6f, 0.7f}, hintArrow);
    addSprite(lib, "mapCurrentLevel", "map", {1.3f, 1.3f}, {1.3f, 1.3f}, currentGlow);
    addSprite(lib, "levelButtonLocked", "map", {0.8f, 0.8f}, {kBallBox, kBallBox}, lockedButton);
    addSprite(lib, "levelButtonWon", "map", {0.8f, 0.8f}, {kBallBox, kBallBox}, wonButton);
    for (int n = 0; n <= 3; ++n)
        addSprite(lib, "mapStars" + std::to_string(n), "map", {0.9f, 0.28f}, {1.5f, 0.46f}, [n](Canvas& c) { solidStars(c, n); });
    for (int d = 0; d <= 9; ++d)
        addSprite(lib, "mapDigit" + std::to_string(d), "map", {0.24f, 0.34f}, {0.38f, 0.54f}, [d](Canvas& c) { mapDigit(c, d); });
}

} // namespace content::art
