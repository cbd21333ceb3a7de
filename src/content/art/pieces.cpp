// Shared pieces: the glossy bubble, the colour symbols, digits, keys, flames and the characters.
#include "content/art/painters.h"

#include <cassert>
#include <cmath>

namespace content::art {

namespace {
} // namespace

// The table is built on the first call and lives until the program ends, so callers may keep the
// reference.
const std::vector<BallColours>& ballColours() {
    static const std::vector<BallColours> colours{
        {"blue", Color::hex(0x2b86f0), Symbol::Drop},   {"green", Color::hex(0x3dbd3a), Symbol::Leaf},
        {"red", Color::hex(0xe8323a), Symbol::Heart},   {"violet", Color::hex(0x9d4ee6), Symbol::Star},
        {"yellow", Color::hex(0xffc21a), Symbol::Sun},
    };
    return colours;
}

void ballShadow(Canvas& c, float r) {
    c.shadow(circle({}, r * 0.96f), Vec2{0.03f, -0.07f} * r, 0.07f * r, 0.4f);
}

// Builds the ball from four layers, each over the last: the lit base, a darkened rim, a crescent
// of reflected light and a thin outline. The lengths scale with r. The light's centre lies 0.57 r
// off the middle, so the far rim is 1.57 r away, about 0.95 of the gradient's 1.65 r, close to its
// darkest stop.
void ballBody(Canvas& c, Color base, float r) {
    Shape body = circle({}, r);
    // Light from the upper left: bright near the highlight, the pure colour in the middle and a
    // deeper shade toward the far rim.
    c.fill(body, radial(Vec2{-0.38f, 0.42f} * r, 1.65f * r,
                        {{0.0f, lighter(base, 0.5f)}, {0.3f, lighter(base, 0.12f)}, {0.68f, base}, {1.0f, darker(base, 0.38f)}}));
    Color rim = darker(base, 0.55f);
    // The inner stop is the rim colour at zero alpha rather than some other transparent colour, so
    // the fade changes strength and not hue. Nothing is darkened within 0.76 r.
    c.fill(body, radial({}, r, {{0.76f, withAlpha(rim, 0)}, {1.0f, withAlpha(rim, 0.55f)}}));
    // Light bounced back from below: a soft crescent along the lower right rim.
    Shape crescent = subtract(circle({}, 0.88f * r), circle(Vec2{-0.1f, 0.16f} * r, 0.9f * r));
    // The subtracted circle is shifted 0.19 r to the upper left, which leaves a sliver about 0.88
    // - (0.9 - 0.19) = 0.17 r thick at the lower right and nothing on the opposite side.
    c.fill(crescent, withAlpha(lighter(base, 0.65f), 0.55f), 0.06f * r);
    // Centred on 0.98 r with a width of 0.04 r, the outline ends at r exactly and does not widen
    // the disc.
    c.stroke(circle({}, 0.98f * r), 0.04f * r, withAlpha(darker(base, 0.6f), 0.6f));
}

// Goes on after whatever the bubble contains, so that the contents seem to lie behind the shine.
// strength multiplies the alphas, the highest being 0.9, so values above about 1.1 would ask for
// more than full opacity.
void ballGloss(Canvas& c, float r, float strength) {
    Shape gloss = ellipse(Vec2{-0.3f, 0.52f} * r, Vec2{0.5f, 0.27f} * r, 30);
    c.fill(gloss,
           linear(Vec2{0, 0.8f} * r, Vec2{0, 0.25f} * r,
                  {{0, withAlpha(kWhite, 0.9f * strength)}, {1, withAlpha(kWhite, 0.06f * strength)}}),
           0.025f * r);
    c.fill(circle(Vec2{-0.66f, 0.16f} * r, 0.07f * r), withAlpha(kWhite, 0.75f * strength), 0.03f * r);
}

Shape symbolShape(Symbol symbol) {
    switch (symbol) {
    case Symbol::Drop: {
        Vec2 centre{0, -0.14f};
        float r = 0.3f;
        Vec2 tip{0, 0.46f};
        // The triangle's base corners at x = 0.245 nearly meet the circle, whose half width at y =
        // 0 is 0.2425, so the sides run into the round part without a step. Growing by 0.02 rounds
        // the tip and restores the radius to 0.3.
        return grow(unite(circle(centre, r - 0.02f), polygon({tip, {-0.245f, 0.0f}, {0.245f, 0.0f}})), 0.02f);
    }
    case Symbol::Leaf: {
        // Two circles of radius 0.5 with centres 0.6 apart share a lens 0.4 wide and 0.8 tall. The
        // vein is cut out of it, so the bubble's colour shows through, and the stalk is added
        // afterwards so the cut leaves it whole.
        Shape lens = intersect(circle({0.3f, 0}, 0.5f), circle({-0.3f, 0}, 0.5f));
        Shape leaf = unite(subtract(lens, capsule({0, -0.26f}, {0, 0.28f}, 0.055f)), capsule({0, -0.3f}, {0.02f, -0.48f}, 0.07f));
        return turned(leaf, -40);
    }
    case Symbol::Heart: return heart({0, 0}, 0.86f);
    case Symbol::Star: return grow(regularStar({0, 0.02f}, 5, 0.42f, 0.18f), 0.03f);
    case Symbol::Sun: {
        Shape sun = circle({}, 0.21f);
        for (int i = 0; i < 8; ++i) {
            Vec2 dir = platform::rotated({0, 1}, 45.0f * float(i));
            // With their round ends the rays start at 0.31 - 0.05 = 0.26, which leaves a gap of
            // 0.05 around the disc of radius 0.21.
            sun = unite(std::move(sun), capsule(dir * 0.31f, dir * 0.43f, 0.1f));
        }
        return sun;
    }
    case Symbol::None: break;
    }
    // Symbol::None ends up here and gives a circle of radius 0. glossyBall() tests for None
    // beforehand and does not draw it.
    return circle({}, 0);
}

// The order carries the effect: shadow, body, symbol, then gloss over the symbol. It works at
// radius 1, the scale that symbolShape() is drawn for.
void glossyBall(Canvas& c, Color base, Symbol symbol) {
    ballShadow(c);
    ballBody(c, base);
    if (symbol != Symbol::None) {
        Shape s = symbolShape(symbol);
        // A soft dark copy, shifted down and to the right, sets the pale symbol off from the body;
        // it has to be painted before the symbol itself.
        c.fill(moved(s, {0.02f, -0.05f}), withAlpha(darker(base, 0.6f), 0.5f), 0.04f);
        c.fill(s, linear({0, 0.45f}, {0, -0.45f}, {{0, withAlpha(kWhite, 0.97f)}, {1, withAlpha(lighter(base, 0.7f), 0.95f)}}));
    }
    ballGloss(c);
}

// Hashes i and salt to a repeatable value; the unsigned arithmetic wraps by design. Use one salt
// per property, as with x, y and radius, or the properties will move together. Both ends are
// included: when the low 24 bits are all set the result is exactly 1, so scaling it by a count
// does not give a valid index. Changing a constant rearranges the pictures built on it.
float scatter(std::uint32_t i, std::uint32_t salt) {
    std::uint32_t h = i * 2654435761u ^ (salt * 40503u + 0x9e3779b9u);
    h ^= h >> 15;
    h *= 2246822519u;
    h ^= h >> 13;
    return float(h & 0xffffff) / float(0xffffff);
}

// Coordinates are fractions of h around centre, with strokes running to about 0.48 h above and
// below. width is absolute and does not scale with h, and it adds half its size beyond those
// lines. Joined strokes need their ends to meet: in the 3, both arcs end at 0.02 h on the centre
// line.
Shape digit(int value, Vec2 centre, float h, float width) {
    switch (value) {
    case 3:
        return unite(arc(centre + Vec2{0, 0.25f * h}, 0.23f * h, -90, 160, width),
                     arc(centre + Vec2{0, -0.23f * h}, 0.25f * h, -160, 90, width));
    case 5:
        return unite({capsule(centre + Vec2{-0.19f, 0.48f} * h, centre + Vec2{0.22f, 0.48f} * h, width),
                      capsule(centre + Vec2{-0.19f, 0.48f} * h, centre + Vec2{-0.21f, 0.04f} * h, width),
                      arc(centre + Vec2{0, -0.2f} * h, 0.27f * h, -150, 125, width)});
    case 0: return outline(ellipse(centre, Vec2{0.25f, 0.44f} * h), width);
    case 1:
        return unite(capsule(centre + Vec2{0.04f, -0.48f} * h, centre + Vec2{0.04f, 0.48f} * h, width),
                     capsule(centre + Vec2{0.04f, 0.48f} * h, centre + Vec2{-0.18f, 0.3f} * h, width));
    case 2:
        return unite({arc(centre + Vec2{0, 0.24f} * h, 0.24f * h, -40, 180, width),
                      capsule(centre + Vec2{0.18f, 0.09f} * h, centre + Vec2{-0.24f, -0.48f} * h, width),
                      capsule(centre + Vec2{-0.24f, -0.48f} * h, centre + Vec2{0.26f, -0.48f} * h, width)});
    case 4:
        return unite({capsule(centre + Vec2{0.12f, 0.48f} * h, centre + Vec2{-0.26f, -0.16f} * h, width),
                      capsule(centre + Vec2{-0.26f, -0.16f} * h, centre + Vec2{0.28f, -0.16f} * h, width),
                      capsule(centre + Vec2{0.12f, 0.3f} * h, centre + Vec2{0.12f, -0.48f} * h, width)});
    case 6:
        return unite(outline(circle(centre + Vec2{0, -0.2f} * h, 0.27f * h), width),
                     capsule(centre + Vec2{-0.26f, -0.15f} * h, centre + Vec2{0.14f, 0.48f} * h, width));
    case 7:
        return unite(capsule(centre + Vec2{-0.24f, 0.48f} * h, centre + Vec2{0.26f, 0.48f} * h, width),
                     capsule(centre + Vec2{0.26f, 0.48f} * h, centre + Vec2{-0.06f, -0.48f} * h, width));
    case 8:
        return unite(outline(circle(centre + Vec2{0, 0.26f} * h, 0.2f * h), width),
                     outline(circle(centre + Vec2{0, -0.21f} * h, 0.26f * h), width));
    // The 6 turned by half a turn: both coordinates of every point have the opposite sign, so a
    // change to one digit belongs in the other too.
    case 9:
        return unite(outline(circle(centre + Vec2{0, 0.2f} * h, 0.27f * h), width),
                     capsule(centre + Vec2{0.26f, 0.15f} * h, centre + Vec2{-0.14f, -0.48f} * h, width));
    // A value outside 0 to 9 stops a build with assertions; without them it yields an empty shape.
    // Longer numbers have to be split into digits by the caller.
    default: assert(false && "a digit is 0 to 9"); return circle(centre, 0);
    }
}

// size is the length between the centres of the round ends, so the sign measures size + width
// overall.
Shape plusSign(Vec2 centre, float size, float width) {
    float half = size * 0.5f;
    return unite(capsule(centre - Vec2{half, 0}, centre + Vec2{half, 0}, width),
                 capsule(centre - Vec2{0, half}, centre + Vec2{0, half}, width));
}

// The points follow the outline in order, which the polygon needs, and span 1 from top to bottom.
// They are scaled and rotated about the origin before centre is added, so the bolt turns in place.
Shape lightningBolt(Vec2 centre, float length, float degrees) {
    std::vector<Vec2> points{{-0.06f, 0.5f}, {0.26f, 0.5f}, {0.07f, 0.12f}, {0.25f, 0.12f},
                             {-0.2f, -0.5f}, {-0.03f, -0.05f}, {-0.23f, -0.05f}};
    for (Vec2& p : points) p = centre + platform::rotated(p * length, degrees);
    return polygon(std::move(points));
}

// The key is built lying along x, ring on the left and two teeth of unequal length hanging at the
// right, and then turned about centre. The shaft starts at -0.13, within the ring's stroke, so the
// two join.
Shape keyShape(Vec2 centre, float size, float degrees) {
    auto at = [&](float x, float y) { return centre + Vec2{x, y} * size; };
    Shape key = unite({outline(circle(at(-0.28f, 0), 0.16f * size), 0.1f * size),
                       capsule(at(-0.13f, 0), at(0.44f, 0), 0.1f * size),
                       capsule(at(0.3f, 0), at(0.3f, -0.15f), 0.09f * size),
                       capsule(at(0.42f, 0), at(0.42f, -0.12f), 0.09f * size)});
    return turned(std::move(key), degrees, centre);
}

Shape flame(Vec2 centre, float size) {
    auto at = [&](float x, float y) { return centre + Vec2{x, y} * size; };
    return unite({circle(at(0, -0.16f), 0.3f * size), polygon({at(0.08f, 0.5f), at(-0.27f, -0.05f), at(0.28f, -0.07f)}),
                  polygon({at(-0.22f, 0.25f), at(-0.3f, -0.1f), at(-0.05f, -0.05f)})});
}

void goldKey(Canvas& c, Vec2 centre, float size, float degrees) {
    Shape key = keyShape(centre, size, degrees);
    c.shadow(key, Vec2{0.02f, -0.04f} * size, 0.03f * size, 0.45f);
    // A dark outline first: the gold key has to stand out inside a yellow bubble too.
    c.fill(grow(key, 0.065f * size), Color::hex(0x3a1f05, 0.95f));
    // The outlines shrink from 0.065 to 0.025 and then to the key itself, so each layer leaves a
    // visible band of the one beneath; another order would bury the narrower ones.
    c.fill(grow(key, 0.025f * size), Color::hex(0x8a5a10));
    c.fill(key, linear(centre + Vec2{0, 0.2f} * size, centre - Vec2{0, 0.2f} * size,
                       {{0, Color::hex(0xfff0a0)}, {0.5f, Color::hex(0xffc93a)}, {1, Color::hex(0xd88c12)}}));
    // Subtracting a copy moved straight down leaves a thin strip along the edges that face up. The
    // move is not rotated with the key, so the light comes from above at any angle.
    c.fill(subtract(key, moved(key, Vec2{0.0f, -0.025f} * size)), withAlpha(kWhite, 0.55f));
    c.fill(circle(centre + platform::rotated(Vec2{-0.33f, 0.07f} * size, degrees), 0.03f * size), withAlpha(kWhite, 0.8f),
           0.01f * size);
}

// blink runs from 0, open, to 1, shut, and earTilt is in degrees, mirrored so that both ears move
// alike. The ears are painted before the head, which covers their roots.
void pandaHead(Canvas& c, Vec2 centre, float size, float blink, float earTilt) {
    auto at = [&](float x, float y) { return centre + Vec2{x, y} * size; };
    const Color black = Color::hex(0x26222e);
    for (float side : {-1.0f, 1.0f}) {
        Vec2 ear = centre + platform::rotated(Vec2{0.34f * side, 0.32f} * size, earTilt * side);
        c.fill(circle(ear, 0.16f * size), radial(ear + Vec2{-0.04f, 0.05f} * size, 0.2f * size,
                                                 {{0, Color::hex(0x4a4452)}, {1, black}}));
    }
    Shape head = ellipse(centre, Vec2{0.46f, 0.4f} * size);
    c.shadow(head, Vec2{0, -0.04f} * size, 0.04f * size, 0.3f);
    c.fill(head, radial(at(-0.12f, 0.16f), 0.6f * size, {{0, kWhite}, {0.6f, Color::hex(0xf3f1f6)}, {1, Color::hex(0xc9c4d4)}}));
    c.stroke(head, 0.025f * size, withAlpha(black, 0.5f));
    for (float side : {-1.0f, 1.0f}) {
        c.fill(ellipse(at(0.17f * side, 0.02f), Vec2{0.12f, 0.15f} * size, -28 * side), black);
        Vec2 eye = at(0.16f * side, 0.04f);
        // The floor of 0.08 keeps a slit of white when the eye is shut. From a blink of 0.7 on,
        // pupil and glint are left out, because the glint has a fixed size and would stick out of
        // the narrow eye.
        float open = std::max(0.08f, 1.0f - blink);
        c.fill(ellipse(eye, Vec2{0.06f, 0.065f * open} * size), kWhite);
        if (open > 0.3f) {
            c.fill(ellipse(eye + Vec2{0.008f * side, -0.005f} * size, Vec2{0.035f, 0.04f * open} * size), black);
            c.fill(circle(eye + Vec2{-0.01f, 0.02f} * size, 0.014f * size), kWhite);
        }
        c.fill(circle(at(0.27f * side, -0.13f), 0.06f * size), withAlpha(Color::hex(0xff8fb0), 0.55f), 0.02f * size);
    }
    c.fill(ellipse(at(0, -0.1f), Vec2{0.065f, 0.042f} * size), black);
    c.fill(unite(arc(at(-0.04f, -0.15f), 0.04f * size, 200, 340, 0.022f * size),
                 arc(at(0.04f, -0.15f), 0.04f * size, 200, 340, 0.022f * size)),
           black);
}

// legPhase counts whole cycles, so 0 and 1 give the same pose and an animation can loop without a
// jump. The legs come first and the body covers the hips.
void spiderFigure(Canvas& c, Vec2 centre, float size, float legPhase) {
    auto at = [&](float x, float y) { return centre + Vec2{x, y} * size; };
    const Color body = Color::hex(0x3a2d4a);
    for (float side : {-1.0f, 1.0f}) {
        for (int i = 0; i < 4; ++i) {
            // Each leg pair swings by up to 6 degrees, 1.3 radians out of step with the next, so
            // the legs do not move as one.
            float wiggle = std::sin(legPhase * 2 * platform::kPi + float(i) * 1.3f) * 6.0f;
            float a = (-35.0f + 28.0f * float(i) + wiggle) * platform::kDegToRad;
            Vec2 hip = at(0.1f * side, -0.02f);
            // The added 0.5 lifts the knees: the lowest leg, at -35 degrees, becomes almost level,
            // since sin is -0.57. The angle stays between -41 and 55 degrees, so the cosine is
            // positive and the vector being normalised cannot be zero.
            Vec2 knee = hip + Vec2{std::cos(a) * side, std::sin(a) + 0.5f}.normalized() * (0.26f * size);
            Vec2 foot = knee + Vec2{0.1f * side, -0.24f + 0.05f * float(i)} * size;
            c.fill(unite(capsule(hip, knee, 0.055f * size), capsule(knee, foot, 0.045f * size)), body);
        }
    }
    Shape abdomen = circle(at(0, -0.12f), 0.24f * size);
    Shape head = circle(at(0, 0.12f), 0.19f * size);
    c.shadow(unite(abdomen, head), Vec2{0, -0.03f} * size, 0.04f * size, 0.35f);
    // One paint in shared coordinates serves both parts, so abdomen and head look lit as a single
    // form rather than each having its own highlight.
    Paint sheen = radial(at(-0.1f, 0.1f), 0.5f * size, {{0, Color::hex(0x7a6690)}, {0.5f, body}, {1, Color::hex(0x1c1526)}});
    c.fill(abdomen, sheen);
    c.fill(head, sheen);
    for (float side : {-1.0f, 1.0f}) {
        Vec2 eye = at(0.075f * side, 0.14f);
        c.fill(circle(eye, 0.065f * size), kWhite);
        c.fill(circle(eye + Vec2{0.01f * side, -0.01f} * size, 0.035f * size), kInk);
        c.fill(circle(eye + Vec2{-0.01f, 0.02f} * size, 0.012f * size), kWhite);
    }
    c.fill(arc(at(0, 0.04f), 0.05f * size, 200, 340, 0.02f * size), Color::hex(0xff9ac0));
    c.fill(ellipse(at(-0.08f, -0.04f), Vec2{0.08f, 0.05f} * size, 30), withAlpha(kWhite, 0.25f), 0.02f * size);
}

// Painted from back to front: stems and leaf, small cherry, body with its shadow falling on the
// small cherry, then the face. Eyes and mouth are centred on x = -0.08 like the body, not on
// centre.
void cherryMonster(Canvas& c, Vec2 centre, float size, float blink) {
    auto at = [&](float x, float y) { return centre + Vec2{x, y} * size; };
    const Color red = Color::hex(0xe0243c);
    // Stems and a leaf first, so the body hides their roots.
    c.fill(unite(arc(at(0.34f, 0.2f), 0.34f * size, 90, 175, 0.045f * size),
                 arc(at(0.5f, 0.02f), 0.5f * size, 105, 150, 0.04f * size)),
           Color::hex(0x4f8a1e));
    // The leaf is the overlap of two circles, turned about (0.25, 0.56), the midpoint between
    // them, so it tilts without moving.
    Shape leaf = turned(intersect(circle(at(0.37f, 0.56f), 0.2f * size), circle(at(0.13f, 0.56f), 0.2f * size)), 25, at(0.25f, 0.56f));
    c.fill(leaf, linear(at(0, 0.62f), at(0, 0.48f), {{0, Color::hex(0x8fdc4a)}, {1, Color::hex(0x3f9a22)}}));
    // The little cherry behind.
    Shape small = circle(at(0.36f, -0.1f), 0.2f * size);
    c.fill(small, radial(at(0.3f, -0.02f), 0.3f * size, {{0, Color::hex(0xff7a88)}, {0.5f, Color::hex(0xd0203a)}, {1, Color::hex(0x7a0f20)}}));
    Shape body = circle(at(-0.08f, -0.06f), 0.38f * size);
    c.shadow(body, Vec2{0.02f, -0.04f} * size, 0.05f * size, 0.35f);
    c.fill(body, radial(at(-0.2f, 0.08f), 0.55f * size, {{0, Color::hex(0xff8a94)}, {0.4f, red}, {1, Color::hex(0x80101e)}}));
    for (float side : {-1.0f, 1.0f}) {
        Vec2 eye = at(-0.08f + 0.13f * side, 0.02f);
        float open = std::max(0.1f, 1.0f - blink);
        c.fill(ellipse(eye, Vec2{0.1f, 0.12f * open} * size), kWhite);
        c.stroke(ellipse(eye, Vec2{0.1f, 0.12f * open} * size), 0.015f * size, withAlpha(kInk, 0.6f));
        if (open > 0.3f) {
            // Unlike the panda's oval pupil, this one stays round and shrinks with the lid: at a
            // blink of 0.5 its radius is 0.025 instead of 0.05.
            c.fill(circle(eye + Vec2{0.02f, -0.02f} * size, 0.05f * size * open), kInk);
            c.fill(circle(eye + Vec2{0.0f, 0.01f} * size, 0.017f * size), kWhite);
        }
    }
    // The normal {0, 1} keeps the lower half of the circle, which gives a grin with a straight
    // upper edge at -0.14. The teeth hang from that same line, and the tongue is cut to the mouth
    // so it cannot spill over the chin.
    Shape mouth = intersect(circle(at(-0.08f, -0.14f), 0.14f * size), halfPlane(at(0, -0.14f), {0, 1}));
    c.fill(mouth, Color::hex(0x5a0a18));
    c.fill(intersect(mouth, circle(at(-0.08f, -0.3f), 0.07f * size)), Color::hex(0xff7aa0));
    c.fill(unite(polygon({at(-0.16f, -0.14f), at(-0.1f, -0.14f), at(-0.13f, -0.2f)}),
                 polygon({at(-0.06f, -0.14f), at(0.0f, -0.14f), at(-0.03f, -0.2f)})),
           kWhite);
    c.fill(ellipse(at(-0.24f, 0.15f), Vec2{0.1f, 0.06f} * size, 35), withAlpha(kWhite, 0.6f), 0.02f * size);
}

} // namespace content::art
