// The launcher, windows, buttons, icons, board creatures and particles.
#include "content/art/art.h"
#include "content/art/painters.h"

#include <cmath>
#include <string>

namespace content::art {

namespace {

using platform::SpriteLibrary;


// Most pictures here are painted in a design box whose short side is 1; the world size says how
// large the game shows them.
void add(SpriteLibrary& lib, const std::string& name, const std::string& group, Vec2 world, Painter p,
         Vec2 pivot = {0.5f, 0.5f}) {
    // Dividing both sides by the shorter one keeps the aspect, so shapes are not stretched: a
    // world size of 3 by 0.6 gives a design box of 5 by 1, and 0.04 by 0.12 gives 1 by 3. Neither
    // side may be zero. Pictures that need other design units call addSprite directly.
    float shortSide = std::min(world.x, world.y);
    addSprite(lib, name, group, world, world / shortSide, std::move(p), pivot);
}

// --- launcher ---------------------------------------------------------------------------------

void ghost(Canvas& c) {
    // Drawn white: the board tints it to half opacity where the shot will land.
    Shape disc = circle({}, 0.44f);
    // The gradient starts up and to the left of the middle, which makes the flat disc read as a
    // lit ball. Alpha falls from 0.55 to 0.25, so the board behind stays visible through it.
    c.fill(disc, radial({-0.12f, 0.14f}, 0.6f, {{0, withAlpha(kWhite, 0.55f)}, {1, withAlpha(kWhite, 0.25f)}}));
    // A stroke straddles its edge, so radius 0.42 with width 0.05 covers 0.395 to 0.445 and hides
    // the disc's own edge at 0.44.
    c.stroke(circle({}, 0.42f), 0.05f, withAlpha(kWhite, 0.95f));
    c.fill(ellipse({-0.14f, 0.22f}, {0.18f, 0.09f}, 30), withAlpha(kWhite, 0.8f), 0.01f);
}

// The light goes down first and the disc over it, so the glow shows as a halo while the middle
// keeps the disc's colours. Disc radius and softness add up to 0.44, inside the half box of 0.5.
void aimDot(Canvas& c) {
    c.glow(circle({}, 0.3f), Color::hex(0xbfe8ff, 0.7f), 0.14f);
    c.fill(circle({}, 0.3f), radial({-0.08f, 0.1f}, 0.4f, {{0, kWhite}, {1, Color::hex(0xd8eeff)}}));
}

// Layers run from back to front: the step's shadow, the step, then the drum, which overlaps the
// step. The drum spans y -0.25 to 0.35, the same stretch as its gradient, so moving the one means
// moving the other.
void cannonBase(Canvas& c) {
    // A wooden drum on a stone step; the head turns on top of it.
    c.shadow(roundedRect({0, -0.22f}, {1.45f, 0.34f}, 0.16f), {0, -0.04f}, 0.05f, 0.4f);
    c.fill(roundedRect({0, -0.22f}, {1.45f, 0.34f}, 0.16f),
           linear({0, -0.05f}, {0, -0.4f}, {{0, Color::hex(0xb8b2c8)}, {1, Color::hex(0x6e6880)}}));
    Shape drum = ellipse({0, 0.05f}, {0.55f, 0.3f});
    c.fill(drum, linear({0, 0.35f}, {0, -0.25f}, {{0, Color::hex(0xf2a04a)}, {0.5f, Color::hex(0xc86a22)}, {1, Color::hex(0x7a3a14)}}));
    c.stroke(drum, 0.05f, Color::hex(0x5a2a10));
    for (float x : {-0.3f, 0.0f, 0.3f}) c.fill(circle({x, -0.05f}, 0.045f), Color::hex(0xffe08a));
    c.fill(ellipse({-0.18f, 0.2f}, {0.22f, 0.06f}, 8), withAlpha(kWhite, 0.35f), 0.02f);
}

// The tapered barrel comes first, then the muzzle and ring that wrap round it. These two are wider
// than the barrel at their heights, which makes them look like bands around it.
void cannonHead(Canvas& c) {
    // The barrel points up; the pivot sits at the ring where it meets the drum.
    Shape barrel = polygon({{-0.3f, -0.55f}, {0.3f, -0.55f}, {0.24f, 0.62f}, {-0.24f, 0.62f}});
    c.shadow(barrel, {0.04f, -0.04f}, 0.05f, 0.35f);
    // A gradient across the barrel makes it look round. Its lightest stop falls at x = -0.3 + 0.35
    // * 0.6 = -0.09, and that of the muzzle and ring at about -0.1, so the lit side lines up on
    // the three parts and under the white streak painted last.
    c.fill(barrel, linear({-0.3f, 0}, {0.3f, 0}, {{0, Color::hex(0x3a5ad8)}, {0.35f, Color::hex(0x8fb2ff)}, {1, Color::hex(0x22308a)}}));
    Shape muzzle = roundedRect({0, 0.66f}, {0.64f, 0.2f}, 0.08f);
    c.fill(muzzle, linear({-0.32f, 0}, {0.32f, 0}, {{0, Color::hex(0xd08a10)}, {0.35f, Color::hex(0xffe27a)}, {1, Color::hex(0x9a5a08)}}));
    // The ring's centre at y = -0.1 in a box 1.45 tall lies (0.725 - 0.1) / 1.45 = 0.431 of the
    // way up, which is where the 0.43 in the sprite's pivot comes from. Move the ring and the
    // pivot must follow, or the head turns about another point.
    Shape ring = roundedRect({0, -0.1f}, {0.62f, 0.14f}, 0.06f);
    c.fill(ring, linear({-0.32f, 0}, {0.32f, 0}, {{0, Color::hex(0xd08a10)}, {0.35f, Color::hex(0xffe27a)}, {1, Color::hex(0x9a5a08)}}));
    // Stroked after the muzzle and ring, so the barrel's outline runs across both of them.
    c.stroke(barrel, 0.03f, withAlpha(Color::hex(0x101848), 0.7f));
    c.fill(capsule({-0.12f, -0.4f}, {-0.1f, 0.5f}, 0.06f), withAlpha(kWhite, 0.45f), 0.02f);
}

// The soft, half transparent dark ellipse sits a little above the plate's centre, which makes the
// plate look hollowed rather than flat.
void launcherSlot(Canvas& c) {
    Shape plate = ellipse({0, -0.12f}, {0.46f, 0.2f});
    c.shadow(plate, {0, -0.03f}, 0.04f, 0.35f);
    c.fill(plate, linear({0, 0.08f}, {0, -0.32f}, {{0, Color::hex(0xd0c8e8)}, {1, Color::hex(0x6a6090)}}));
    c.fill(ellipse({0, -0.1f}, {0.36f, 0.13f}), Color::hex(0x4a4070, 0.6f), 0.03f);
}

void swapIcon(Canvas& c) {
    Shape disc = circle({}, 0.46f);
    c.shadow(disc, {0, -0.03f}, 0.04f, 0.35f);
    c.fill(disc, radial({-0.1f, 0.15f}, 0.6f, {{0, Color::hex(0xffe27a)}, {1, Color::hex(0xf08a10)}}));
    c.stroke(disc, 0.04f, Color::hex(0x9a4a08));
    // The two halves are half turns of each other: the arc from 30 to 160 degrees plus 180 gives
    // 210 to 340, and one triangle is the other with its signs flipped. Change one half and the
    // other needs the same change to stay symmetric.
    Shape arrows = unite({arc({}, 0.26f, 30, 160, 0.08f), arc({}, 0.26f, 210, 340, 0.08f),
                          polygon({{-0.38f, 0.02f}, {-0.14f, 0.02f}, {-0.26f, 0.18f}}),
                          polygon({{0.38f, -0.02f}, {0.14f, -0.02f}, {0.26f, -0.18f}})});
    c.fill(arrows, kWhite);
}

// --- windows and buttons ----------------------------------------------------------------------

void panel(Canvas& c, Vec2 size) {
    // The size passed in must be smaller than the design box to leave room for the shadow, and
    // larger than 0.24 by 0.3 or the inner sheet below has no area left.
    Shape outer = roundedRect({}, size, 0.22f);
    c.shadow(outer, {0, -0.06f}, 0.08f, 0.45f);
    c.fill(outer, linear({0, size.y / 2}, {0, -size.y / 2}, {{0, Color::hex(0x7fc8ff)}, {1, Color::hex(0x3a6fd8)}}));
    // Lowering the sheet by 0.04 makes the frame uneven on purpose of the numbers: 0.15 + 0.04 =
    // 0.19 at the top, 0.11 at the bottom and 0.12 at the sides.
    Shape inner = roundedRect({0, -0.04f}, size - Vec2{0.24f, 0.3f}, 0.14f);
    c.fill(inner, linear({0, size.y / 2}, {0, -size.y / 2}, {{0, Color::hex(0xfffaf0)}, {1, Color::hex(0xf4e6d0)}}));
    c.stroke(inner, 0.03f, Color::hex(0x2a58b8, 0.6f));
    // A band of light along the top edge, as on a lacquered board.
    c.fill(intersect(outer, roundedRect({0, size.y / 2 - 0.07f}, {size.x - 0.3f, 0.06f}, 0.03f)), withAlpha(kWhite, 0.6f));
}

void ribbon(Canvas& c) {
    Color red = Color::hex(0xe8405a), dark = Color::hex(0x9a1a34);
    // Multiplying x by side mirrors the tail and so reverses the order of its points, which
    // polygon accepts in either winding. The tails start at 1.45 while the band reaches 1.55, so
    // the band painted later covers the joint.
    for (float side : {-1.0f, 1.0f}) {
        c.fill(polygon({{1.45f * side, 0.15f}, {1.95f * side, 0.15f}, {1.75f * side, -0.05f}, {1.95f * side, -0.3f}, {1.45f * side, -0.3f}}), dark);
    }
    Shape band = roundedRect({0, 0.05f}, {3.1f, 0.6f}, 0.12f);
    c.shadow(band, {0, -0.04f}, 0.05f, 0.4f);
    c.fill(band, linear({0, 0.35f}, {0, -0.25f}, {{0, lighter(red, 0.25f)}, {1, red}}));
    c.fill(roundedRect({0, 0.26f}, {2.9f, 0.08f}, 0.04f), withAlpha(kWhite, 0.4f));
}

void button(Canvas& c, Color base, bool pressed) {
    Vec2 size{2.6f, 0.82f};
    // Lip and face position are matched so that the foot stays put when the button is pressed.
    // Raised, the bottom is at 0.02 - 0.34 - 0.11 = -0.43; pressed, it is at -0.05 - 0.34 - 0.04 =
    // -0.43. The face sinks by 0.07 and the lip shrinks by the same amount. Change these numbers
    // together, or the button jumps when the two pictures are swapped.
    float lip = pressed ? 0.04f : 0.11f;
    Vec2 top{0, pressed ? -0.05f : 0.02f};
    Shape face = roundedRect(top, size - Vec2{0, 0.14f}, 0.3f);
    // The shadow is cast from the lowered copy of the face, so it falls from the foot of the
    // button.
    c.shadow(moved(face, {0, -lip}), {0, -0.03f}, 0.04f, pressed ? 0.25f : 0.4f);
    // The side of the button is a dark copy of the face moved down; the face painted next hides it
    // except for a strip as tall as the lip.
    c.fill(moved(face, {0, -lip}), darker(base, 0.45f));
    // The 0.34 is half the face's height, (0.82 - 0.14) / 2, so the gradient runs exactly from its
    // top edge to its bottom edge.
    c.fill(face, linear(top + Vec2{0, 0.34f}, top - Vec2{0, 0.34f}, {{0, lighter(base, 0.35f)}, {1, pressed ? darker(base, 0.12f) : base}}));
    c.fill(roundedRect(top + Vec2{0, 0.17f}, {size.x - 0.4f, 0.2f}, 0.1f), withAlpha(kWhite, pressed ? 0.2f : 0.38f), 0.02f);
    c.stroke(face, 0.035f, withAlpha(darker(base, 0.5f), 0.7f));
}

// The glyph is drawn about the origin and has to fit well inside the radius of 0.44. The lowered
// dark disc reaches down to -0.48, still inside the half box of 0.5.
void roundButton(Canvas& c, Color base, Shape glyph) {
    Shape disc = circle({}, 0.44f);
    c.shadow(disc, {0, -0.05f}, 0.04f, 0.4f);
    c.fill(moved(disc, {0, -0.04f}), darker(base, 0.45f));
    c.fill(disc, radial({-0.12f, 0.16f}, 0.6f, {{0, lighter(base, 0.4f)}, {1, base}}));
    c.stroke(disc, 0.035f, withAlpha(darker(base, 0.5f), 0.8f));
    // A blurred dark copy just below the glyph lifts it off the disc. It has to come before the
    // white glyph, which it would otherwise grey. The gloss comes last and so passes over the
    // glyph as well.
    c.fill(moved(glyph, {0, -0.025f}), withAlpha(darker(base, 0.5f), 0.6f), 0.02f);
    c.fill(glyph, kWhite);
    c.fill(ellipse({-0.12f, 0.24f}, {0.18f, 0.08f}, 20), withAlpha(kWhite, 0.45f), 0.02f);
}

// The arcs are centred on the middle of the cone's mouth, so the waves spread from it. The outer
// one reaches x = 0.02 + 0.22 + 0.025 = 0.265, which balances the -0.26 of the back.
Shape speaker() {
    return unite({polygon({{-0.26f, -0.09f}, {-0.14f, -0.09f}, {0.02f, -0.22f}, {0.02f, 0.22f}, {-0.14f, 0.09f}, {-0.26f, 0.09f}}),
                  arc({0.02f, 0}, 0.12f, -50, 50, 0.05f), arc({0.02f, 0}, 0.22f, -50, 50, 0.05f)});
}

// Each stem stands 0.09 to the right of its head's centre, just within the head's edge. The beam's
// corners at -0.035 and 0.275 are the stem centres plus half a stem's width, so the beam ends
// flush with the stems, and its height hides their round tops.
Shape note() {
    return unite({ellipse({-0.1f, -0.16f}, {0.1f, 0.075f}, 20), ellipse({0.16f, -0.1f}, {0.1f, 0.075f}, 20),
                  capsule({-0.01f, -0.14f}, {-0.01f, 0.22f}, 0.05f), capsule({0.25f, -0.08f}, {0.25f, 0.27f}, 0.05f),
                  polygon({{-0.035f, 0.2f}, {0.275f, 0.26f}, {0.275f, 0.33f}, {-0.035f, 0.27f}})});
}

// --- stars, icons and counters ----------------------------------------------------------------

Shape starShape(float outer) { return grow(regularStar({0, -0.02f}, 5, outer, outer * 0.45f), outer * 0.08f); }

// The empty star is a translucent hollow without a shadow, the filled one a solid piece with rim
// and gloss. Both start from the same shape, so a filled star fits over an empty one.
void star(Canvas& c, bool filled) {
    Shape s = starShape(0.4f);
    if (!filled) {
        c.fill(s, Color::hex(0x2a2a58, 0.55f));
        // Cutting away a copy moved down leaves a thin sliver along the upward facing edges.
        // Darkened, it reads as the shade inside a hole.
        c.fill(subtract(s, moved(s, {0, -0.04f})), Color::hex(0x101030, 0.5f));
        c.stroke(s, 0.035f, Color::hex(0xffffff, 0.35f));
        return;
    }
    c.shadow(s, {0, -0.04f}, 0.04f, 0.4f);
    // The rim is a slightly larger star under the gold one. It must be painted first, since it
    // covers the whole star and not just the border.
    c.fill(grow(s, 0.035f), Color::hex(0xa8600a));
    c.fill(s, linear({0, 0.4f}, {0, -0.4f}, {{0, Color::hex(0xfff3a0)}, {0.55f, kGold}, {1, Color::hex(0xf09a10)}}));
    // The gloss is clipped to the star so that it does not spill over the notches between the
    // points.
    c.fill(intersect(s, ellipse({-0.08f, 0.16f}, {0.2f, 0.12f}, 20)), withAlpha(kWhite, 0.5f), 0.03f);
}

void targetStar(Canvas& c) {
    c.glow(circle({}, 0.3f), Color::hex(0xfff0a0, 0.75f), 0.2f);
    for (int i = 0; i < 4; ++i) {
        // The rays point along the diagonals, at 45, 135, 225 and 315 degrees, and run from 0.308
        // to 0.44 from the centre. They are painted before the star, which therefore lies on top
        // where they meet.
        Vec2 dir = platform::rotated({0, 0.44f}, 45.0f + 90.0f * float(i));
        c.fill(capsule(dir * 0.7f, dir, 0.03f), withAlpha(kWhite, 0.7f), 0.01f);
    }
    star(c, true);
}

// The shackle is a half ring whose ends at y = 0.1 are carried down by two straight legs to -0.02.
// The body's top is at 0.03 and it is painted later, so it hides the ends of the legs and the lock
// looks shut.
void lock(Canvas& c) {
    c.fill(arc({0, 0.1f}, 0.2f, 0, 180, 0.09f), linear({-0.2f, 0}, {0.2f, 0}, {{0, Color::hex(0x8a8ea0)}, {0.4f, Color::hex(0xe8ecf4)}, {1, Color::hex(0x6a6e80)}}));
    c.fill(capsule({-0.2f, 0.1f}, {-0.2f, -0.02f}, 0.09f), Color::hex(0xb0b4c4));
    c.fill(capsule({0.2f, 0.1f}, {0.2f, -0.02f}, 0.09f), Color::hex(0x8a8ea0));
    Shape body = roundedRect({0, -0.2f}, {0.62f, 0.46f}, 0.08f);
    c.shadow(body, {0, -0.04f}, 0.04f, 0.4f);
    c.fill(body, linear({0, 0.03f}, {0, -0.43f}, {{0, Color::hex(0xffe27a)}, {1, Color::hex(0xd08010)}}));
    c.stroke(body, 0.03f, Color::hex(0x8a4a08));
    c.fill(unite(circle({0, -0.15f}, 0.07f), polygon({{-0.04f, -0.17f}, {0.04f, -0.17f}, {0.06f, -0.33f}, {-0.06f, -0.33f}})), Color::hex(0x5a3008));
}

// Each stalk is finished with its joints before the next begins. The joints are 0.21 wide against
// the stalk's 0.18, so they stand out by 0.015 on either side.
void bamboo(Canvas& c) {
    for (float x : {-0.2f, 0.12f}) {
        float h = x < 0 ? 0.85f : 0.75f;
        Shape stalk = roundedRect({x, -0.05f}, {0.18f, h}, 0.06f);
        c.shadow(stalk, {0.02f, -0.03f}, 0.03f, 0.35f);
        c.fill(stalk, linear({x - 0.09f, 0}, {x + 0.09f, 0}, {{0, Color::hex(0x8fdc4a)}, {0.5f, Color::hex(0x5fb82a)}, {1, Color::hex(0x3a8018)}}));
        for (float y : {-0.3f, 0.0f, 0.25f}) c.fill(roundedRect({x, y}, {0.21f, 0.04f}, 0.02f), Color::hex(0x2f6a12));
    }
    for (float dir : {1.0f, -1.0f}) {
        // The leaves grow from just inside the outer edges of the stalks: the right one ends at
        // 0.12 + 0.09 = 0.21 and the left one at -0.2 - 0.09 = -0.29.
        Vec2 base{dir > 0 ? 0.2f : -0.28f, 0.2f};
        // Two overlapping circles leave a lens with pointed ends. Their centres are about 0.19
        // apart, so the leaf is 0.34 - 0.19 = 0.15 thick; at 0.34 or more apart, nothing would be
        // left of it.
        Shape leaf = intersect(circle(base + Vec2{0.1f * dir, 0.12f}, 0.17f), circle(base + Vec2{0.2f * dir, -0.04f}, 0.17f));
        c.fill(leaf, Color::hex(0x7acc3a));
    }
}

// The dark rim is the same heart grown by 0.03 and laid underneath, so it follows the outline at
// an even width without narrowing the red heart as a stroke would.
void heartIcon(Canvas& c) {
    Shape h = heart({0, 0}, 0.8f);
    c.shadow(h, {0, -0.04f}, 0.04f, 0.4f);
    c.fill(grow(h, 0.03f), Color::hex(0x9a1020));
    c.fill(h, radial({-0.12f, 0.12f}, 0.55f, {{0, Color::hex(0xff8a98)}, {0.5f, Color::hex(0xf0304a)}, {1, Color::hex(0xb01028)}}));
    c.fill(ellipse({-0.18f, 0.14f}, {0.1f, 0.06f}, 40), withAlpha(kWhite, 0.7f), 0.02f);
}

void gem(Canvas& c) {
    // The corners in order round the stone: top left, top right, right, bottom tip, left. The
    // facets reuse them, but they also spell out the tip as (0, -0.38), so a change to the tip has
    // to be made there too.
    Vec2 top[] = {{-0.22f, 0.26f}, {0.22f, 0.26f}, {0.4f, 0.08f}, {0, -0.38f}, {-0.4f, 0.08f}};
    Shape stone = polygon({top[0], top[1], top[2], top[3], top[4]});
    c.shadow(stone, {0, -0.04f}, 0.04f, 0.4f);
    c.fill(grow(stone, 0.025f), Color::hex(0x1a3a8a));
    // Facets: a light crown and darker pavilion faces.
    c.fill(polygon({top[4], top[0], top[1], top[2]}), Color::hex(0x8fd8ff));
    // The three lower faces share the corners at x = -0.14 and 0.14 and meet in the tip, so
    // together they fill the stone below y = 0.08.
    c.fill(polygon({top[4], {-0.14f, 0.08f}, {0, -0.38f}}), Color::hex(0x3a8aff));
    c.fill(polygon({{-0.14f, 0.08f}, {0.14f, 0.08f}, {0, -0.38f}}), Color::hex(0x62b4ff));
    c.fill(polygon({{0.14f, 0.08f}, top[2], {0, -0.38f}}), Color::hex(0x2a60d8));
    c.fill(polygon({top[0], {-0.08f, 0.26f}, {-0.14f, 0.08f}, top[4]}), Color::hex(0xd0f0ff));
    c.fill(regularStar({-0.16f, 0.17f}, 4, 0.09f, 0.025f), kWhite);
}

void coin(Canvas& c) {
    Shape disc = circle({}, 0.42f);
    c.shadow(disc, {0, -0.04f}, 0.04f, 0.4f);
    c.fill(disc, linear({0, 0.42f}, {0, -0.42f}, {{0, Color::hex(0xfff0a0)}, {1, Color::hex(0xe08a10)}}));
    c.stroke(circle({}, 0.33f), 0.04f, Color::hex(0xc07010, 0.8f));
    c.fill(starShape(0.2f), Color::hex(0xf0a018));
    // The reverse of the empty star's trick: the copy is moved up, so the sliver that stays lies
    // along the lower edges and the star looks raised from the coin.
    c.fill(subtract(starShape(0.2f), moved(starShape(0.2f), {0.0f, 0.025f})), Color::hex(0xa05a08));
    c.stroke(disc, 0.03f, Color::hex(0x8a4a08));
    c.fill(ellipse({-0.15f, 0.2f}, {0.12f, 0.06f}, 30), withAlpha(kWhite, 0.6f), 0.02f);
}

void scoreBarFrame(Canvas& c) {
    // A corner radius of half the height gives fully round ends; the channel inside does the same
    // with 0.28 for a height of 0.56.
    Shape frame = roundedRect({}, {7.6f, 0.9f}, 0.45f);
    c.shadow(frame, {0, -0.06f}, 0.06f, 0.4f);
    c.fill(frame, linear({0, 0.45f}, {0, -0.45f}, {{0, Color::hex(0xb8d8ff)}, {1, Color::hex(0x4a70c8)}}));
    c.fill(roundedRect({}, {7.2f, 0.56f}, 0.28f), linear({0, 0.28f}, {0, -0.28f}, {{0, Color::hex(0x1a2458)}, {1, Color::hex(0x34407a)}}));
}

void scoreBarFill(Canvas& c) {
    // The bar is made to fit the frame's channel once both are shown at their world sizes. Its
    // length is 11 / 11.5 * 3.0 = 2.87 against 7.2 / 8 * 3.2 = 2.88 for the channel, and its
    // height 0.234 against 0.224. The two painters use different design scales, so compare them in
    // world units before changing either.
    Shape bar = roundedRect({}, {11.0f, 0.9f}, 0.45f);
    c.fill(bar, linear({0, 0.45f}, {0, -0.45f}, {{0, Color::hex(0xfff080)}, {0.5f, Color::hex(0xffb820)}, {1, Color::hex(0xe07010)}}));
    c.fill(roundedRect({0, 0.2f}, {10.4f, 0.2f}, 0.1f), withAlpha(kWhite, 0.55f), 0.03f);
}

void levelButton(Canvas& c) {
    glossyBall(c, Color::hex(0x2fa8ff), Symbol::None);
}

// --- creatures ----------------------------------------------------------------------------------

void bug(Canvas& c, float wingBeat) {
    // A round beetle seen from above, its wings a blur above the shell that beats up and down.
    const float open = 0.5f + 0.5f * std::cos(wingBeat * 2 * platform::kPi);
    // The cosine makes the wings widest at beat 0 and narrowest at beat 0.5, then opens them again
    // by 1, so the cycle closes smoothly. Open wings are also farther out, more tilted and less
    // transparent. Painted first, they have their inner ends covered by the shell.
    for (float side : {-1.0f, 1.0f})
        c.fill(ellipse({(0.2f + 0.08f * open) * side, 0.2f + 0.04f * open}, {0.12f + 0.09f * open, 0.12f}, (10 + 30 * open) * side),
               Color::hex(0xe8f6ff, 0.4f + 0.25f * open), 0.02f);
    Shape shell = circle({0, -0.06f}, 0.3f);
    c.shadow(shell, {0, -0.04f}, 0.04f, 0.35f);
    // The head goes between the shell's shadow and the shell, so the shell overlaps its lower
    // half.
    c.fill(circle({0, 0.24f}, 0.15f), kInk);
    c.fill(shell, radial({-0.1f, 0.04f}, 0.4f, {{0, Color::hex(0xff8080)}, {0.5f, Color::hex(0xe8203a)}, {1, Color::hex(0x901020)}}));
    c.fill(capsule({0, 0.22f}, {0, -0.35f}, 0.025f), kInk);
    for (Vec2 d : {Vec2{-0.15f, 0.02f}, Vec2{0.15f, 0.02f}, Vec2{-0.12f, -0.2f}, Vec2{0.12f, -0.2f}}) c.fill(circle(d, 0.055f), kInk);
    for (float side : {-1.0f, 1.0f}) {
        c.fill(circle({0.07f * side, 0.3f}, 0.045f), kWhite);
        c.fill(circle({0.075f * side, 0.3f}, 0.022f), kInk);
        // Mirroring an arc turns an angle a into 180 - a and swaps its ends, since arcs run
        // counter-clockwise. The right feeler's 100 to 180 therefore becomes 0 to 80 on the left.
        c.fill(arc({0.1f * side, 0.44f}, 0.08f, side > 0 ? 100.f : 0.f, side > 0 ? 180.f : 80.f, 0.02f), kInk);
    }
    c.fill(ellipse({-0.1f, 0.06f}, {0.1f, 0.05f}, 30), withAlpha(kWhite, 0.5f), 0.02f);
}

// A freed panda on its way down (holding a leaf over its head) or standing and waving (phase 0..1).
void rescuedPanda(Canvas& c, bool falling, float phase) {
    const Color black = Color::hex(0x26222e);
    // Swings between -1 and 1 and is back at its start when the phase reaches 1, so the standing
    // frames loop without a jump.
    const float wave = std::sin(phase * 2 * platform::kPi);
    // The leaf is painted before the arms, so the hands lie in front of it.
    if (falling) {
        Shape leaf = unite(ellipse({0, 0.78f}, {0.46f, 0.16f}), capsule({0, 0.66f}, {0, 0.9f}, 0.02f));
        c.shadow(leaf, {0, -0.03f}, 0.03f, 0.3f);
        c.fill(leaf, linear({-0.46f, 0.78f}, {0.46f, 0.78f}, {{0, Color::hex(0x2f9a3a)}, {0.5f, Color::hex(0x6fd35a)}, {1, Color::hex(0x2a8a34)}}));
        c.fill(capsule({-0.4f, 0.78f}, {0.4f, 0.78f}, 0.012f), Color::hex(0x1f6a28));
    }
    for (float side : {-1.0f, 1.0f}) {
        // Legs, then arms: up to the leaf while falling, one waving while standing.
        c.fill(capsule({0.13f * side, -0.42f}, {0.16f * side, -0.58f}, 0.1f), black);
        const Vec2 shoulder{0.2f * side, -0.12f};
        // While falling, both hands go up to y = 0.62, the level of the leaf's lowest point, 0.78
        // - 0.16. Standing, the right hand moves between -0.06 and 0.26 and the left one hangs
        // still.
        const Vec2 hand = falling ? Vec2{0.3f * side, 0.62f}
                          : side > 0 ? Vec2{0.44f, 0.1f + 0.16f * wave}
                                     : Vec2{-0.34f, -0.34f};
        c.fill(capsule(shoulder, hand, 0.085f), black);
    }
    // The belly comes after the limbs because it hides the round ends where arms and legs are
    // joined to the body.
    Shape belly = ellipse({0, -0.26f}, {0.27f, 0.3f});
    c.shadow(belly, {0, -0.03f}, 0.03f, 0.3f);
    c.fill(belly, radial({-0.08f, -0.18f}, 0.4f, {{0, kWhite}, {1, Color::hex(0xcfcad8)}}));
    // The blink stays at 0 until the wave passes 0.8, then climbs to 1 at the peak: a wave of 0.9
    // gives 0.5. That takes about a fifth of the cycle, so the eyes close briefly. A falling panda
    // keeps them open.
    pandaHead(c, {0, 0.2f}, 0.72f, falling ? 0.0f : std::max(0.0f, wave - 0.8f) * 5, falling ? 10 : 0);
}

// The mood decides the hop, the place of the hands, the blink, the head's last argument and
// whether tears are drawn; the body itself is the same for the three.
enum class BabyMood { Normal, Win, Loss };

// A baby panda sitting, in a box two design units across; phase 0..1 runs through its animation.
void babyPanda(Canvas& c, BabyMood mood, float phase) {
    const Color black = Color::hex(0x26222e);
    const float beat = std::sin(phase * 2 * platform::kPi);
    // Cutting off the negative half of the sine keeps the baby on the ground for half of the cycle
    // and lifts it by up to 0.12 in the other half.
    const float hop = mood == BabyMood::Win ? 0.12f * std::max(0.0f, beat) : 0;
    // The hop is added to feet, body, arms and head alike, so they rise as one. A new part that
    // should jump along has to add it too. The tears do without, as the hop is 0 in that mood.
    const Vec2 up{0, hop};
    for (float side : {-1.0f, 1.0f}) c.fill(ellipse(Vec2{0.3f * side, -0.72f} + up, {0.17f, 0.12f}), black);
    Shape body = ellipse(Vec2{0, -0.38f} + up, {0.46f, 0.4f});
    c.shadow(body, {0, -0.04f}, 0.04f, 0.3f);
    c.fill(body, radial(Vec2{-0.12f, -0.25f} + up, 0.55f, {{0, kWhite}, {1, Color::hex(0xcfcad8)}}));
    for (float side : {-1.0f, 1.0f}) {
        const Vec2 shoulder = Vec2{0.32f * side, -0.22f} + up;
        // In the winning mood the hands swing on top of the hop: their height is 0.32 + 0.12 +
        // 0.12 = 0.56 at the top of the beat and 0.2 at the bottom.
        const Vec2 hand = mood == BabyMood::Win ? Vec2{0.55f * side, 0.32f + 0.12f * beat} + up
                          : mood == BabyMood::Loss ? Vec2{0.16f * side, 0.22f} + up
                                                   : Vec2{0.4f * side, -0.5f} + up;
        c.fill(capsule(shoulder, hand, 0.12f), black);
    }
    // The value stays within 0 to 1. It follows the upper half of the beat in the normal mood, is
    // held at 0.7 for a loss and is 0 for a win.
    const float blink = mood == BabyMood::Normal ? std::max(0.0f, beat) : (mood == BabyMood::Loss ? 0.7f : 0.0f);
    pandaHead(c, Vec2{0, 0.3f} + up, 1.05f, blink, mood == BabyMood::Loss ? -12.0f : 0.0f);
    if (mood == BabyMood::Loss)
        for (float side : {-1.0f, 1.0f}) {
            // Tears roll down from the eyes as the phase runs.
            const float drop = std::fmod(phase + (side > 0 ? 0.5f : 0.0f), 1.0f);
            // The right tear runs half a cycle apart from the left: at phase 0.75 the left is at
            // 0.75 and the right at 0.25. On the way down, from y = 0.22 to -0.13, the alpha falls
            // from 0.9 towards 0.3, which softens the jump back to the eye.
            c.fill(ellipse({0.17f * side, 0.22f - 0.35f * drop}, {0.04f, 0.06f}), Color::hex(0x7fd0ff, 0.9f - 0.6f * drop));
        }
}

void babyLeaf(Canvas& c) {
    // Blade and stalk are united so that they share one shadow and one gradient. The vein painted
    // later rises at about 16 degrees, close to the blade's tilt of 15; turn one and the other has
    // to turn with it.
    Shape leaf = unite(ellipse({0, 0.1f}, {0.9f, 0.55f}, 15), capsule({-0.7f, -0.3f}, {-0.95f, -0.55f}, 0.05f));
    c.shadow(leaf, {0, -0.05f}, 0.05f, 0.35f);
    c.fill(leaf, linear({-0.9f, 0}, {0.9f, 0.2f}, {{0, Color::hex(0x2f9a3a)}, {0.5f, Color::hex(0x6fd35a)}, {1, Color::hex(0x2a8a34)}}));
    c.fill(capsule({-0.75f, -0.12f}, {0.8f, 0.32f}, 0.025f), Color::hex(0x1f6a28));
}

void babyBundle(Canvas& c) {
    // The cloth bundle the baby arrives in, knotted on top.
    Shape bundle = ellipse({0, -0.25f}, {0.62f, 0.55f});
    c.shadow(bundle, {0, -0.05f}, 0.05f, 0.35f);
    c.fill(bundle, radial({-0.2f, -0.1f}, 0.8f, {{0, Color::hex(0xffb0c8)}, {1, Color::hex(0xd0587a)}}));
    // The two loops of the knot mirror each other, with tilts of 30 and -30 degrees, and dip below
    // the bundle's top at y = 0.3, so no gap shows between them.
    c.fill(unite(ellipse({-0.16f, 0.38f}, {0.16f, 0.1f}, 30), ellipse({0.16f, 0.38f}, {0.16f, 0.1f}, -30)), Color::hex(0xe06a8c));
    for (Vec2 d : {Vec2{-0.3f, -0.3f}, Vec2{0.1f, -0.1f}, Vec2{0.32f, -0.45f}, Vec2{-0.05f, -0.6f}})
        c.fill(circle(d, 0.06f), withAlpha(kWhite, 0.8f));
}

// The sprite is 0.04 by 0.12 in the world, so its design box is 1 by 3 and the thread's ends at
// 1.4 and -1.2 lie inside the half height of 1.5.
void spiderThread(Canvas& c) {
    // The silk the spider hangs from, fading out towards the top.
    c.fill(capsule({0, 1.4f}, {0, -1.2f}, 0.09f), linear({0, 1.4f}, {0, -1.2f}, {{0, withAlpha(kWhite, 0)}, {1, withAlpha(kWhite, 0.85f)}}));
}

void spiderNet(Canvas& c) {
    // A web behind the spider: spokes and rings of silk.
    const Color silk = Color::hex(0xf4f8ff, 0.7f);
    // Spokes and ring corners are placed by the same count and the same angles, 45 degrees apart,
    // which is what makes the rings bend exactly on the spokes. A ring needs at least three
    // corners to be a polygon.
    constexpr int kSpokes = 8;
    for (int i = 0; i < kSpokes; ++i) {
        const Vec2 tip = platform::rotated({0.46f, 0}, 360.0f * float(i) / kSpokes);
        // The strands are painted one by one with an alpha of 0.7, so crossings come out denser:
        // two layers cover 0.7 + 0.3 * 0.7 = 0.91.
        c.fill(capsule({0, 0}, tip, 0.012f), silk);
    }
    // Straight sides between the corners give the rings the look of stretched silk. The largest
    // radius, 0.38, is less than the spokes' 0.46, so the tips stick out beyond the web.
    for (float r : {0.14f, 0.26f, 0.38f}) {
        std::vector<Vec2> ring;
        for (int i = 0; i < kSpokes; ++i) ring.push_back(platform::rotated({r, 0}, 360.0f * float(i) / kSpokes));
        c.fill(outline(polygon(ring), 0.012f), silk);
    }
}

void pot(Canvas& c) {
    Shape body = unite(ellipse({0, -0.12f}, {0.42f, 0.34f}), roundedRect({0, 0.2f}, {0.52f, 0.16f}, 0.05f));
    c.shadow(body, {0, -0.05f}, 0.05f, 0.4f);
    c.fill(body, linear({-0.42f, 0}, {0.42f, 0}, {{0, Color::hex(0x8a3a10)}, {0.35f, Color::hex(0xe88a3a)}, {1, Color::hex(0x6a2a08)}}));
    // The strip is 1 wide, more than the pot's 0.84, and the belly's outline cuts it, so the band
    // ends exactly at the pot's sides.
    c.fill(intersect(ellipse({0, -0.12f}, {0.42f, 0.34f}), roundedRect({0, -0.05f}, {1, 0.08f}, 0.0f)), Color::hex(0xffd070, 0.8f));
    Shape rim = ellipse({0, 0.29f}, {0.34f, 0.09f});
    c.fill(rim, Color::hex(0xf0a050));
    c.fill(ellipse({0, 0.29f}, {0.27f, 0.06f}), Color::hex(0x3a1404));
    // The glow adds light to what is already there, so it has to follow the dark mouth; painted
    // earlier, it would be covered by it.
    c.glow(ellipse({0, 0.3f}, {0.22f, 0.04f}), Color::hex(0xffe080, 0.8f), 0.04f);
    c.fill(ellipse({-0.2f, -0.05f}, {0.06f, 0.14f}, -10), withAlpha(kWhite, 0.4f), 0.03f);
}

// --- particles ----------------------------------------------------------------------------------

void rain(Canvas& c) {
    // Slanted streaks over a tile 7 by 4 design units that repeats up and down: a streak leaving
    // the bottom comes back in at the top, so none is cut where two tiles meet.
    const float width = 7, height = 4;
    c.fill(roundedRect({}, {width, height}, 0), Color::hex(0x9fd0ff, 0.07f));  // a blue haze
    // The remainders of multiples of the index scatter the streaks without a random generator, so
    // the picture comes out the same each time. For i = 3, x is 7.854 - 7 - 3.5 = -2.646.
    for (int i = 0; i < 90; ++i) {
        const float x = std::fmod(float(i) * 2.618f, width) - width / 2;
        const float y = std::fmod(float(i) * 1.731f, height) - height / 2;
        const float length = 0.28f + 0.3f * std::fmod(float(i) * 0.37f, 1.0f);
        const Vec2 top{x + 0.07f, y + length / 2}, bottom{x - 0.07f, y - length / 2};
        const float a = 0.45f + 0.4f * std::fmod(float(i) * 0.53f, 1.0f);
        // Copies one tile height lower and higher make the wrap: a streak from y = 1.65 to 2.15 is
        // cut at the top edge at 2, and its copy from -2.35 to -1.85 brings the missing piece in
        // at the bottom edge. There are no copies to the left and right, so the tile does not wrap
        // sideways.
        for (float shift : {-height, 0.0f, height}) {
            // The shift goes into the gradient as well as the shape. Otherwise a copy would take
            // its colour from the wrong part of the fade, and the streak would change brightness
            // at the seam.
            const Vec2 up{0, shift};
            c.fill(capsule(top + up, bottom + up, 0.026f),
                   linear(top + up, bottom + up, {{0, Color::hex(0xe8f6ff, 0)}, {1, Color::hex(0xe8f6ff, a)}}));
        }
    }
}

// The bolt of a thunder sweep along a row, 3 by 0.6 world units (a design box of 5 by 1); each frame
// crackles differently.
void thunderSweep(Canvas& c, int frame) {
    // Twelve pieces need thirteen points, spaced 4.8 / 12 = 0.4 apart.
    constexpr int kKinks = 12;
    // The height at a point is the sine of its index times a factor made of frame and salt, so
    // each frame bends differently yet is the same whenever it is painted. The added 2 keeps the
    // factor from being 0, which would give a straight line. Both end points are held at 0, so
    // bolt and branch meet at x = -2.4 and 2.4 in each frame.
    auto zigzag = [frame](float amplitude, int salt) {
        std::vector<Vec2> points;
        for (int i = 0; i <= kKinks; ++i) {
            const float x = -2.4f + 4.8f * float(i) / kKinks;
            const float y = (i == 0 || i == kKinks) ? 0 : amplitude * std::sin(float(i * (frame + 2 + salt)) * 2.3f);
            points.push_back({x, y});
        }
        return points;
    };
    // Joins the points with round-ended pieces into one shape; it needs at least two points.
    // Uniting before painting matters for the translucent branch, whose joints would show as
    // darker spots of double coverage if the pieces were filled singly.
    auto stroke = [](const std::vector<Vec2>& points, float width) {
        Shape s = capsule(points[0], points[1], width);
        for (std::size_t i = 1; i + 1 < points.size(); ++i) s = unite(s, capsule(points[i], points[i + 1], width));
        return s;
    };
    const Shape branch = stroke(zigzag(0.36f, 3), 0.05f), bolt = stroke(zigzag(0.26f, 0), 0.11f);
    // Painted from the back forward: blue light, the thin branch, a yellow rim grown by 0.06, then
    // the white core. The bolt reaches at most 0.26 + 0.055 + 0.06 = 0.375 from the middle, within
    // the half height of 0.5.
    c.glow(bolt, Color::hex(0x7fd7ff, 1), 0.3f);
    c.fill(branch, Color::hex(0xbfeaff, 0.85f));
    c.fill(grow(bolt, 0.06f), Color::hex(0xfff35a));
    c.fill(bolt, kWhite);
}

void spark(Canvas& c) {
    // The light lies under the star, so the star's thin points stay crisp.
    c.glow(circle({}, 0.15f), Color::hex(0xfff0b0, 0.8f), 0.15f);
    c.fill(regularStar({}, 4, 0.48f, 0.08f), Color::hex(0xfffbe8));
}

void glow(Canvas& c) {
    // Despite the function's name this is an ordinary fill, since there is nothing beneath to
    // brighten. The alpha reaches 0 at radius 0.5, just where the disc and the box end, so no edge
    // is visible.
    c.fill(circle({}, 0.5f), radial({}, 0.5f, {{0, withAlpha(kWhite, 0.9f)}, {0.35f, withAlpha(kWhite, 0.45f)}, {1, withAlpha(kWhite, 0)}}));
}

void shard(Canvas& c) {
    // Drawn white so the pop tints it with the bubble's colour.
    Shape piece = polygon({{-0.4f, -0.3f}, {0.42f, -0.18f}, {0.05f, 0.42f}});
    // The shading from white to a pale grey is kept slight, so that a tint comes through nearly
    // unchanged while the piece still looks solid.
    c.fill(piece, linear({0, 0.4f}, {0, -0.3f}, {{0, kWhite}, {1, Color::hex(0xd0d8e8)}}));
    c.fill(polygon({{-0.2f, -0.15f}, {0.1f, -0.1f}, {0.02f, 0.18f}}), withAlpha(kWhite, 0.8f));
}

void explosion(Canvas& c, int frame, int frames) {
    // Runs from 0 in the first frame to 1 in the last. There must be at least two frames, as a
    // single one would divide zero by zero.
    float t = float(frame) / float(frames - 1);
    float fade = 1.0f - 0.85f * t;  // the last frame still shows a wisp, so the blast never blinks out
    c.glow(circle({}, 0.15f + 0.3f * t), Color::hex(0xfff0a0, 0.9f * fade), 0.1f + 0.1f * t);
    // The ring widens from radius 0.12 to 0.46 while its band thins from 0.11 to 0.025, so its
    // outer edge stays inside the half box of 0.5.
    c.fill(outline(circle({}, 0.12f + 0.34f * t), 0.1f * fade + 0.01f), Color::hex(0xffa030, fade), 0.02f);
    for (int i = 0; i < 8; ++i) {
        // Eight sparks 45 degrees apart, turned by 20 so that none flies straight up or sideways.
        // They move out from 0.1 to 0.46, close to the ring.
        Vec2 dir = platform::rotated({0, 1}, 45.0f * float(i) + 20.0f);
        float r = 0.1f + 0.36f * t;
        c.fill(circle(dir * r, 0.06f * fade + 0.005f), Color::hex(0xfff6d0, fade));
    }
    // The white core shrinks as the ring spreads: its radius is 0.2 at the start, 0.1 halfway and
    // 0 in the last frame.
    c.fill(circle({}, 0.2f * (1.0f - t)), Color::hex(0xffffff, fade), 0.04f);
}

} // namespace

// Enters each picture under a name and a group together with its world size and painter. The
// lambdas made in loops capture their number by value, so a painter does not depend on the loop
// variable still existing when it runs.
void registerInterfaceArt(SpriteLibrary& lib) {
    add(lib, "ghost", "launcher", {kBubbleSpriteSize, kBubbleSpriteSize}, ghost);
    // The aim line shows its dots at a tenth of their size.
    add(lib, "aimDot", "launcher", {1.2f, 1.2f}, aimDot);
    // Design and world size are equal here, so the painter's numbers are world units; the panel,
    // ribbon and rain are set up in the same way.
    addSprite(lib, "cannonBase", "launcher", {1.5f, 0.8f}, {1.5f, 0.8f}, cannonBase);
    // Pivot at the ring, so the head turns where it sits on the drum.
    addSprite(lib, "cannonHead", "launcher", {0.66f, 1.0f}, {0.66f * 1.45f, 1.45f}, cannonHead, {0.5f, 0.43f});
    add(lib, "launcherSlot", "launcher", {0.7f, 0.7f}, launcherSlot);
    add(lib, "swap", "launcher", {0.5f, 0.5f}, swapIcon);

    // The panel is 0.1 smaller than its box in both directions, which leaves 0.05 on each side for
    // the soft edge of its shadow.
    addSprite(lib, "panel", "ui", {4.8f, 5.6f}, {4.8f, 5.6f}, [](Canvas& c) { panel(c, {4.7f, 5.5f}); });
    addSprite(lib, "ribbon", "ui", {4.0f, 0.9f}, {4.0f, 0.9f}, ribbon);
    // The design box is the world size divided by 0.8, so both have an aspect of 2.75. The pressed
    // variants must keep the same two sizes for the foot of the button to stay in place.
    addSprite(lib, "button", "ui", {2.2f, 0.8f}, {2.75f, 1.0f}, [](Canvas& c) { button(c, Color::hex(0x44c23a), false); });
    addSprite(lib, "buttonPressed", "ui", {2.2f, 0.8f}, {2.75f, 1.0f}, [](Canvas& c) { button(c, Color::hex(0x44c23a), true); });
    // The grey button is painted in the pressed form, with the low lip and weaker gloss, so it
    // looks flat beside the raised ones.
    addSprite(lib, "buttonGrey", "ui", {2.2f, 0.8f}, {2.75f, 1.0f}, [](Canvas& c) { button(c, Color::hex(0x9a98a6), true); });
    add(lib, "badgeCount", "ui", {0.4f, 0.4f}, [](Canvas& c) {
        // The larger disc is left visible as a rim 0.08 wide round the smaller one painted over
        // it; the dot badge is built in the same way.
        c.fill(circle({}, 0.48f), Color::hex(0xffd64a));
        c.fill(circle({}, 0.4f), Color::hex(0x1d2b57));
    });
    add(lib, "badgeDot", "ui", {0.4f, 0.4f}, [](Canvas& c) {
        c.fill(circle({}, 0.48f), Color::hex(0xffffff));
        c.fill(circle({}, 0.4f), radial({-0.12f, 0.15f}, 0.55f, {{0, Color::hex(0xff6a6a)}, {1, Color::hex(0xe0202e)}}));
    });
    addSprite(lib, "buttonOrange", "ui", {2.2f, 0.8f}, {2.75f, 1.0f}, [](Canvas& c) { button(c, Color::hex(0xff9a1a), false); });
    addSprite(lib, "buttonOrangePressed", "ui", {2.2f, 0.8f}, {2.75f, 1.0f}, [](Canvas& c) { button(c, Color::hex(0xff9a1a), true); });
    addSprite(lib, "buttonRed", "ui", {2.2f, 0.8f}, {2.75f, 1.0f}, [](Canvas& c) { button(c, Color::hex(0xe8405a), false); });
    addSprite(lib, "buttonRedPressed", "ui", {2.2f, 0.8f}, {2.75f, 1.0f}, [](Canvas& c) { button(c, Color::hex(0xe8405a), true); });
    add(lib, "buttonClose", "ui", {0.7f, 0.7f}, [](Canvas& c) {
        roundButton(c, Color::hex(0xf0404a), unite(capsule({-0.14f, -0.14f}, {0.14f, 0.14f}, 0.09f), capsule({-0.14f, 0.14f}, {0.14f, -0.14f}, 0.09f)));
    });
    add(lib, "buttonPause", "ui", {0.7f, 0.7f}, [](Canvas& c) {
        roundButton(c, Color::hex(0x2f9aff), unite(roundedRect({-0.08f, 0}, {0.09f, 0.3f}, 0.03f), roundedRect({0.08f, 0}, {0.09f, 0.3f}, 0.03f)));
    });
    add(lib, "buttonPlay", "ui", {0.7f, 0.7f}, [](Canvas& c) {
        // The corners average to x = -0.01, so the triangle's weight is near the middle of the
        // button although its tip reaches farther right than its back does left.
        roundButton(c, Color::hex(0x44c23a), grow(polygon({{-0.1f, -0.16f}, {0.17f, 0}, {-0.1f, 0.16f}}), 0.02f));
    });
    add(lib, "iconSound", "ui", {0.7f, 0.7f}, [](Canvas& c) { roundButton(c, Color::hex(0x9d4ee6), speaker()); });
    add(lib, "iconMusic", "ui", {0.7f, 0.7f}, [](Canvas& c) { roundButton(c, Color::hex(0x9d4ee6), note()); });
    // The colour symbols setting: a bubble's own symbols, two of them.
    add(lib, "iconSymbols", "ui", {0.7f, 0.7f}, [](Canvas& c) {
        // Scaling comes before moving. The other way round, the scaling about the origin would
        // shrink the offsets too, -0.11 to about -0.03, and the two symbols would lie on top of
        // each other.
        roundButton(c, Color::hex(0x9d4ee6), unite(moved(scaled(symbolShape(Symbol::Heart), 0.26f), {-0.11f, 0.07f}),
                                                   moved(scaled(symbolShape(Symbol::Star), 0.26f), {0.11f, -0.08f})));
    });
    // The map's settings and information buttons: a cog, and a lower-case i.
    add(lib, "iconSettings", "ui", {0.7f, 0.7f}, [](Canvas& c) {
        // The turn of 22.5 degrees is half the spacing of the eight teeth. The circle of 0.2 is
        // slightly larger than the star's inner radius of 0.19 and so fills the bottoms of the
        // notches.
        Shape cog = unite(regularStar({}, 8, 0.25f, 0.19f, 22.5f), circle({}, 0.2f));
        // The hole is cut after growing; growing afterwards would narrow it from 0.08 to about
        // 0.07.
        roundButton(c, Color::hex(0x2f9aff), subtract(grow(cog, 0.01f), circle({}, 0.08f)));
    });
    add(lib, "iconPlus", "ui", {0.7f, 0.7f}, [](Canvas& c) {
        roundButton(c, Color::hex(0x44c23a), unite(capsule({-0.17f, 0}, {0.17f, 0}, 0.11f), capsule({0, -0.17f}, {0, 0.17f}, 0.11f)));
    });
    add(lib, "iconInfo", "ui", {0.7f, 0.7f}, [](Canvas& c) {
        // Dot and stem are both 0.11 wide. The dot's bottom is at 0.135 and the stem's round top
        // at 0.095, which leaves a gap of 0.04.
        roundButton(c, Color::hex(0x2f9aff), unite(circle({0, 0.19f}, 0.055f), capsule({0, -0.2f}, {0, 0.04f}, 0.11f)));
    });
    // Laid over a switch that is off.
    add(lib, "iconOff", "ui", {0.7f, 0.7f}, [](Canvas& c) {
        const Color red = Color::hex(0xf0404a);
        c.fill(outline(circle({}, 0.4f), 0.07f), red);
        // The slash ends about 0.38 from the centre, within the ring's band of 0.365 to 0.435, so
        // the two join. The rest stays transparent and lets the switch show through.
        c.fill(capsule({-0.27f, 0.27f}, {0.27f, -0.27f}, 0.045f), red);
    });
    add(lib, "star", "ui", {0.8f, 0.8f}, [](Canvas& c) { star(c, true); });
    add(lib, "starEmpty", "ui", {0.8f, 0.8f}, [](Canvas& c) { star(c, false); });
    add(lib, "TargetStar", "ui", {0.5f, 0.5f}, targetStar);
    add(lib, "lock", "ui", {0.5f, 0.5f}, lock);
    addSprite(lib, "scoreBarFrame", "ui", {3.2f, 0.4f}, {8.0f, 1.0f}, scoreBarFrame);
    // The pivot is in the middle of the left edge, so stretching the bar sideways about it moves
    // the right end and leaves the left one in place.
    addSprite(lib, "scoreBarFill", "ui", {3.0f, 0.26f}, {11.5f, 1.0f}, scoreBarFill, {0.0f, 0.5f});
    addSprite(lib, "levelButton", "ui", {0.8f, 0.8f}, {kBallBox, kBallBox}, levelButton);

    add(lib, "bamboo", "goals", {0.7f, 0.7f}, bamboo);
    // The name and the painter differ here: "panda" is painted by cherryMonster, while pandaHead
    // paints "smallpanda".
    add(lib, "panda", "goals", {0.7f, 0.7f}, [](Canvas& c) { cherryMonster(c, {-0.02f, -0.05f}, 0.78f, 0); });
    add(lib, "smallpanda", "goals", {0.7f, 0.7f}, [](Canvas& c) { pandaHead(c, {0, -0.02f}, 0.9f, 0, 0); });
    add(lib, "key", "goals", {0.7f, 0.7f}, [](Canvas& c) { goldKey(c, {0.02f, 0}, 1.05f, 40); });
    add(lib, "heart", "icons", {0.6f, 0.6f}, heartIcon);
    add(lib, "gem", "icons", {0.6f, 0.6f}, gem);
    add(lib, "coin", "icons", {0.6f, 0.6f}, coin);

    // The plain picture is the same as frame 0 below, with the wings fully open.
    add(lib, "bug", "creatures", {0.5f, 0.5f}, [](Canvas& c) { bug(c, 0); });
    // Dividing by the frame count leaves out phase 1, which would look the same as phase 0 and
    // hold the animation for a frame at each turn. The rescued panda and the baby do likewise.
    for (int i = 0; i < kBugFrames; ++i)
        add(lib, "bug_" + std::to_string(i), "creatures", {0.5f, 0.5f}, [i](Canvas& c) { bug(c, float(i) / kBugFrames); });
    // The rescued panda is painted in a box two design units across: leaf and feet reach its edges.
    const Vec2 rescued{1.2f, 1.2f}, rescuedDesign{2, 2};
    addSprite(lib, "rescuedFall", "creatures", rescued, rescuedDesign, [](Canvas& c) { rescuedPanda(c, true, 0); });
    addSprite(lib, "rescuedStand", "creatures", rescued, rescuedDesign, [](Canvas& c) { rescuedPanda(c, false, 0); });
    for (int i = 0; i < kRescuedFrames; ++i)
        addSprite(lib, "rescuedStand_" + std::to_string(i), "creatures", rescued, rescuedDesign,
                  [i](Canvas& c) { rescuedPanda(c, false, float(i) / kRescuedFrames); });
    // The baby's moods, its leaf and its bundle share one world size and one design box, so they
    // can be exchanged or laid over one another without any rescaling.
    const Vec2 baby{0.9f, 0.9f}, babyDesign{2, 2};
    for (int i = 0; i < kBabyFrames; ++i) {
        const float phase = float(i) / kBabyFrames;
        addSprite(lib, "babyNormal_" + std::to_string(i), "creatures", baby, babyDesign, [phase](Canvas& c) { babyPanda(c, BabyMood::Normal, phase); });
        addSprite(lib, "babyWin_" + std::to_string(i), "creatures", baby, babyDesign, [phase](Canvas& c) { babyPanda(c, BabyMood::Win, phase); });
        addSprite(lib, "babyLoss_" + std::to_string(i), "creatures", baby, babyDesign, [phase](Canvas& c) { babyPanda(c, BabyMood::Loss, phase); });
    }
    addSprite(lib, "babyLeaf", "creatures", baby, babyDesign, babyLeaf);
    addSprite(lib, "babyBundle", "creatures", baby, babyDesign, babyBundle);
    add(lib, "spiderThread", "creatures", {0.04f, 0.12f}, spiderThread);
    add(lib, "spiderNet", "creatures", {0.5f, 0.5f}, spiderNet);
    add(lib, "pot", "creatures", {0.9f, 0.9f}, pot);

    addSprite(lib, "rain", "particles", {7.0f, 4.0f}, {7.0f, 4.0f}, rain);  // one design unit a world unit
    for (int i = 0; i < kThunderSweepFrames; ++i)
        add(lib, "thunderSweep_" + std::to_string(i), "particles", {3.0f, 0.6f}, [i](Canvas& c) { thunderSweep(c, i); });
    add(lib, "spark", "particles", {0.3f, 0.3f}, spark);
    add(lib, "glow", "particles", {0.6f, 0.6f}, glow);
    add(lib, "shard", "particles", {0.2f, 0.2f}, shard);
    // The frame number is passed on whole, as the blast plays once and has to reach its end: the
    // painter divides by one less than the count, so the last frame gets 1.
    for (int i = 0; i < kExplosionFrames; ++i)
        add(lib, "explosion_" + std::to_string(i), "particles", {1.2f, 1.2f}, [i](Canvas& c) { explosion(c, i, kExplosionFrames); });
}

} // namespace content::art
