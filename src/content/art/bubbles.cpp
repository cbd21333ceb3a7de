// Bubble faces, captives, bonus wheels and boost faces.
#include "content/art/art.h"
#include "content/art/painters.h"

#include <cmath>
#include <string>

namespace content::art {

namespace {

using platform::SpriteLibrary;

constexpr Vec2 kBallWorld{kBubbleSpriteSize, kBubbleSpriteSize};
// Ball painters work in units where the disc has radius 1; kBallBox is the side of the design
// square mapped onto the sprite.
constexpr Vec2 kBallDesign{kBallBox, kBallBox};

// Captives ride inside a bubble as its children, so they are sized against the bubble sprite.
// Sizes drawn against a 0.56-unit bubble, kept in proportion to the bubble sprite.
constexpr float kBubbleUnit = kBubbleSpriteSize / 0.56f;
// 0.36 / 0.56 gives about 0.64 world units; the wheel comes out near 1.18 and the big creature
// near 1.29, both wider than the ball sprite.
constexpr float kCaptiveSize = 0.36f * kBubbleUnit;
constexpr float kWheelSize = 0.66f * kBubbleUnit;  // a little wider than the disc, so the wheel rims it
constexpr int kLargePandaFrames = 8;
constexpr float kCentreCreatureSize = 0.72f * kBubbleUnit;  // the big creature bulges out of its bubble

void addBall(SpriteLibrary& lib, const std::string& name, const std::string& group, Painter p) {
    addSprite(lib, name, group, kBallWorld, kBallDesign, std::move(p));
}

// How far into a short blink a frame is: eyes close and open over the middle frames.
float blinkAt(int frame, int frames) {
    // Needs at least two frames, or the division is by zero. The eyes stay open for t up to 0.25
    // and from 0.75: six frames give 0, 0, 0.6, 0.6, 0, 0, so an even count never closes them
    // fully.
    float t = float(frame) / float(frames - 1);
    return std::max(0.0f, 1.0f - std::abs(t - 0.5f) * 4.0f);
}

void stoneBall(Canvas& c) {
    ballShadow(c);
    Color grey = Color::hex(0x8c8794);
    ballBody(c, grey);
    // Flecks and two cracks make it read as rock, not as a grey colour bubble.
    const Vec2 flecks[] = {{-0.4f, -0.3f}, {0.35f, 0.3f}, {0.1f, -0.55f}, {-0.55f, 0.25f}, {0.55f, -0.2f}, {-0.1f, 0.1f}};
    for (Vec2 f : flecks) c.fill(circle(f, 0.09f), withAlpha(darker(grey, 0.45f), 0.5f), 0.03f);
    Color crack = Color::hex(0x3e3a46);
    // The segments share end points, so their round caps merge into one branching crack, and the
    // widths shrink from 0.07 near the rim to 0.045 on the side branch.
    c.fill(unite({capsule({-0.15f, 0.75f}, {0.0f, 0.35f}, 0.07f), capsule({0.0f, 0.35f}, {-0.12f, 0.05f}, 0.06f),
                  capsule({-0.12f, 0.05f}, {0.1f, -0.25f}, 0.05f), capsule({0.0f, 0.35f}, {0.3f, 0.25f}, 0.045f)}),
           crack);
    c.fill(unite(capsule({0.6f, -0.45f}, {0.35f, -0.5f}, 0.05f), capsule({0.35f, -0.5f}, {0.25f, -0.7f}, 0.04f)), crack);
    ballGloss(c, 1, 0.45f);
}

// Skips ballShadow and ballBody: the body's stops are partly transparent so that what is behind
// shows through, and the shadow is drawn here with its own opacity.
void waterBall(Canvas& c) {
    Shape body = circle({}, 1);
    c.shadow(body, {0.03f, -0.07f}, 0.07f, 0.22f);
    c.fill(body, radial({-0.3f, 0.35f}, 1.4f,
                        {{0, Color::hex(0xd8fbff, 0.55f)}, {0.6f, Color::hex(0x5cd6f2, 0.55f)}, {1, Color::hex(0x1684c6, 0.8f)}}));
    // Rows sit at y -0.15, -0.37 and -0.59 and fade from 0.6 to 0.3 alpha. Each joins a trough, a
    // crest and a trough, and the 0.86 circle keeps them off the rim.
    for (int i = 0; i < 3; ++i) {
        float y = -0.15f - 0.22f * float(i);
        Shape wave = intersect(unite({arc({-0.3f, y + 0.1f}, 0.16f, 200, 340, 0.07f), arc({0.02f, y - 0.12f}, 0.16f, 20, 160, 0.07f),
                                      arc({0.34f, y + 0.1f}, 0.16f, 200, 340, 0.07f)}),
                               circle({}, 0.86f));
        c.fill(wave, withAlpha(kWhite, 0.6f - 0.15f * float(i)));
    }
    c.stroke(circle({}, 0.97f), 0.06f, Color::hex(0x0e6fae, 0.7f));
    ballGloss(c, 1, 1.1f);
}

void silverBall(Canvas& c) {
    ballShadow(c);
    Shape body = circle({}, 1);
    // The centre is up and left, so the farthest rim point is about 1.53 away; a radius of 1.6
    // lets the gradient nearly reach its darkest stop there.
    c.fill(body, radial({-0.35f, 0.4f}, 1.6f,
                        {{0, Color::hex(0xffffff)}, {0.3f, Color::hex(0xdfe4ec)}, {0.62f, Color::hex(0x9ea7b6)}, {1, Color::hex(0x565d6c)}}));
    // A bright band across the middle: the mirror look of polished metal.
    c.fill(intersect(body, ellipse({0.05f, -0.25f}, {1.2f, 0.2f}, 12)), withAlpha(kWhite, 0.35f), 0.08f);
    // A faint web from the spider that silvered it.
    Color web = withAlpha(Color::hex(0x4a5060), 0.45f);
    for (int i = 0; i < 6; ++i) {
        Vec2 dir = platform::rotated({0, 1}, 30.0f + 60.0f * float(i));
        c.fill(capsule({}, dir * 0.85f, 0.025f), web);
    }
    for (float r : {0.3f, 0.55f, 0.8f}) c.stroke(circle({}, r), 0.025f, web);
    c.stroke(circle({}, 0.98f), 0.04f, Color::hex(0x454b58, 0.6f));
    ballGloss(c, 1, 1.0f);
}

// The glow lies between ball and key to lift the key off the blue, and the closing gloss makes the
// key look as if it were under the bubble's surface.
void largeKeyBall(Canvas& c) {
    glossyBall(c, Color::hex(0x3fb4d8), Symbol::None);
    c.glow(circle({}, 0.6f), Color::hex(0xfff3b0, 0.6f), 0.3f);
    goldKey(c, {0.03f, 0}, 1.45f, 35);
    ballGloss(c, 1, 0.6f);
}

void largePandaBall(Canvas& c, int frame) {
    ballShadow(c);
    ballBody(c, Color::hex(0x8fd35a));
    // Dividing by the frame count, not the count less one, makes the sway loop: the frame after
    // the last would equal frame 0. Frame 2 tilts by 8 degrees, frame 6 by -8.
    float t = float(frame) / float(kLargePandaFrames);
    pandaHead(c, {0, -0.04f}, 1.55f, blinkAt(frame, kLargePandaFrames), 8.0f * std::sin(t * 2 * platform::kPi));
    ballGloss(c, 1, 0.8f);
}

void centreBall(Canvas& c) {
    // A clear glass dome: the big creature is its own sprite on top.
    Shape body = circle({}, 1);
    c.shadow(body, {0.03f, -0.07f}, 0.08f, 0.3f);
    c.fill(body, radial({0, 0}, 1, {{0, Color::hex(0xfff6d8, 0.35f)}, {0.7f, Color::hex(0xffd7f0, 0.35f)}, {1, Color::hex(0xff6fb0, 0.85f)}}));
    c.stroke(circle({}, 0.96f), 0.08f, Color::hex(0xffffff, 0.7f));
    c.stroke(circle({}, 1.0f), 0.03f, Color::hex(0xb0306e, 0.8f));
    ballGloss(c, 1, 1.2f);
}

void plus3Ball(Canvas& c) {
    glossyBall(c, Color::hex(0x1fbfa6), Symbol::None);
    Shape label = unite(plusSign({-0.3f, 0}, 0.4f, 0.17f), digit(3, {0.22f, 0}, 0.8f, 0.17f));
    c.fill(moved(label, {0.02f, -0.05f}), withAlpha(Color::hex(0x0a5a50), 0.6f), 0.04f);
    c.fill(label, kWhite);
    ballGloss(c);
}

void fireBall(Canvas& c) {
    ballShadow(c);
    ballBody(c, Color::hex(0xff6a1a));
    c.glow(circle({0, -0.1f}, 0.5f), Color::hex(0xffe066, 0.7f), 0.3f);
    Shape outer = flame({0, 0.02f}, 1.2f);
    c.fill(outer, linear({0, 0.6f}, {0, -0.5f}, {{0, Color::hex(0xffe14d)}, {1, Color::hex(0xfff6d0)}}));
    c.fill(flame({0.02f, -0.15f}, 0.6f), Color::hex(0xff8a1e));
    ballGloss(c);
}

void thunderBall(Canvas& c) {
    ballShadow(c);
    ballBody(c, Color::hex(0x4a4fe0));
    c.glow(circle({}, 0.5f), Color::hex(0x9fe8ff, 0.6f), 0.3f);
    Shape bolt = lightningBolt({0, 0}, 1.35f, -8);
    c.fill(moved(bolt, {0.03f, -0.05f}), withAlpha(Color::hex(0x1a1860), 0.6f), 0.04f);
    c.fill(bolt, linear({0, 0.6f}, {0, -0.6f}, {{0, Color::hex(0xfffbd0)}, {1, Color::hex(0xffd22a)}}));
    ballGloss(c);
}

// The wheels turn around their bubble; each is drawn so that a turn reads clearly.
void plus3Wheel(Canvas& c) {
    // Large and small sparkles alternate every 45 degrees, so the picture repeats after a quarter
    // turn, not after an eighth.
    for (int i = 0; i < 8; ++i) {
        Vec2 dir = platform::rotated({0, 1}, 45.0f * float(i));
        Shape sparkle = regularStar(dir * 1.02f, 4, i % 2 ? 0.12f : 0.17f, 0.05f, 45.0f * float(i));
        c.glow(circle(dir * 1.02f, 0.1f), Color::hex(0x9dffe8, 0.6f), 0.08f);
        c.fill(sparkle, Color::hex(0xeafff9));
    }
    c.stroke(circle({}, 1.02f), 0.04f, Color::hex(0xb6fff0, 0.5f));
}

void fireWheel(Canvas& c) {
    c.glow(outline(circle({}, 1.0f), 0.2f), Color::hex(0xff7a1a, 0.5f), 0.12f);
    for (int i = 0; i < 12; ++i) {
        float a = 30.0f * float(i);
        Vec2 dir = platform::rotated({0, 1}, a);
        // Tongues lean one way, so the wheel's turn shows as flames licking around the rim.
        Shape tongue = turned(flame({0, 0}, 0.5f), a - 30, {});
        // Each tongue is turned at the origin and then moved out to the rim; turning after the
        // move would swing it round the wheel's centre. Its colour runs from yellow at radius 1.25
        // to red at 0.82.
        c.fill(moved(tongue, dir * 1.0f), linear(dir * 1.25f, dir * 0.82f, {{0, Color::hex(0xffe45a, 0.95f)}, {1, Color::hex(0xff4a10, 0.9f)}}));
    }
}

void thunderWheel1(Canvas& c) {
    Color spark = Color::hex(0xe6f8ff);
    for (int i = 0; i < 3; ++i) {
        // Three arcs start 120 degrees apart and each spans six steps of 12, or 72 degrees,
        // leaving gaps of 48.
        float start = 120.0f * float(i);
        // A zigzag arc: points alternating inside and outside the rim.
        Shape zig = circle({}, 0);
        Vec2 prev{};
        for (int k = 0; k <= 6; ++k) {
            float a = (start + 12.0f * float(k)) * platform::kDegToRad;
            float r = k % 2 ? 1.1f : 0.95f;
            Vec2 p{std::cos(a) * r, std::sin(a) * r};
            if (k > 0) zig = unite(std::move(zig), capsule(prev, p, 0.06f));
            prev = p;
        }
        c.glow(zig, Color::hex(0x6fd0ff, 0.7f), 0.1f);
        c.fill(zig, spark);
    }
}

void thunderWheel2(Canvas& c) {
    // A filled circle, so the light also falls across the bubble's face, not just along the rim.
    c.glow(circle({}, 1.05f), Color::hex(0x7aa8ff, 0.65f), 0.2f);
    c.fill(outline(circle({}, 1.03f), 0.05f), Color::hex(0xcfe6ff, 0.6f), 0.03f);
}

// Captives use a 1 by 1 design square, so these sizes are fractions of the sprite and not measured
// against a disc of radius 1.
void smallPanda(Canvas& c, float blink) { pandaHead(c, {0, -0.02f}, 0.92f, blink, 0); }

void smallSpider(Canvas& c, float phase) {
    // Its thread is a sprite of its own, left behind when the spider drops.
    spiderFigure(c, {0, -0.04f}, 0.95f, phase);
}

void chain(Canvas& c) {
    // Two crossed strands of links over the bubble.
    const Color steel = Color::hex(0x9aa3b2);
    for (float dir : {45.0f, -45.0f}) {
        for (int i = -3; i <= 3; ++i) {
            // Links sit 0.3 apart from -0.9 to 0.9 along the strand, and each is about 0.35 long,
            // so neighbours overlap.
            Vec2 at = platform::rotated({0.3f * float(i), 0}, dir);
            // Even links are seen face on as open rings, odd ones edge on as bars. Comparing with
            // 0 also works for negative i, where -3 % 2 is -1.
            bool flat = (i % 2 == 0);
            Shape link = flat ? outline(roundedRect(at, {0.36f, 0.2f}, 0.1f, dir), 0.07f)
                              : capsule(at - platform::rotated({0.13f, 0}, dir), at + platform::rotated({0.13f, 0}, dir), 0.09f);
            c.shadow(link, {0.02f, -0.04f}, 0.03f, 0.5f);
            c.fill(grow(link, 0.02f), Color::hex(0x3c4350));
            // The gradient runs straight down whatever the strand's angle, so both strands look
            // lit from above.
            c.fill(link, linear(at + Vec2{0, 0.1f}, at - Vec2{0, 0.1f}, {{0, Color::hex(0xf2f5fa)}, {0.5f, steel}, {1, Color::hex(0x5c6574)}}));
        }
    }
}

Paint rainbow() {
    const Color hues[] = {Color::hex(0xe8323a), Color::hex(0xffc21a), Color::hex(0x3dbd3a), Color::hex(0x2b86f0), Color::hex(0x9d4ee6)};
    // The angle maps to 0 to 5: straight right gives 2.5, halfway between hues 2 and 3. Straight
    // left can give exactly 5, which the modulo brings back to 0, and the last hue blends into the
    // first, so there is no seam.
    return [hues](Vec2 p) {
        float t = (std::atan2(p.y, p.x) / (2 * platform::kPi) + 0.5f) * 5.0f;
        int i = int(t) % 5;
        Color col = mix(hues[i], hues[(i + 1) % 5], t - std::floor(t));
        float r = std::min(p.length(), 1.0f);
        return mix(lighter(col, 0.45f), darker(col, 0.2f), r);
    };
}

void colourBallBoost(Canvas& c) {
    ballShadow(c);
    c.fill(circle({}, 1), rainbow());
    c.fill(circle({}, 1), radial({}, 1, {{0.7f, Color::hex(0x300040, 0)}, {1, Color::hex(0x300040, 0.45f)}}));
    c.fill(grow(regularStar({0, 0}, 5, 0.42f, 0.18f), 0.03f), withAlpha(kWhite, 0.95f));
    c.stroke(circle({}, 0.98f), 0.04f, Color::hex(0x402060, 0.6f));
    ballGloss(c);
}

void bombBoost(Canvas& c) {
    ballShadow(c);
    ballBody(c, Color::hex(0x3a3a4e));
    c.fill(roundedRect({0.42f, 0.72f}, {0.34f, 0.26f}, 0.05f, -40), Color::hex(0x6a6a80));
    // The fuse runs from about (0.56, 0.65) near the cap up to (0.85, 0.9), where the spark is
    // centred; moving the arc means moving the spark too.
    c.fill(arc({0.85f, 0.6f}, 0.3f, 90, 170, 0.07f), Color::hex(0xc8a060));
    c.glow(circle({0.85f, 0.9f}, 0.14f), Color::hex(0xffd040, 0.9f), 0.12f);
    c.fill(regularStar({0.85f, 0.9f}, 6, 0.16f, 0.06f), Color::hex(0xfff4b0));
    ballGloss(c, 1, 0.9f);
}

void thunderBoost(Canvas& c, float degrees) {
    ballShadow(c);
    ballBody(c, Color::hex(0x2f68d8));
    // Two triangles on opposite sides, tips 0.92 out and bases at 0.62. Turning all the points by
    // degrees makes them point left and right for 0, up and down for 90.
    Shape arrows = unite(polygon({platform::rotated({0.92f, 0}, degrees), platform::rotated({0.62f, 0.22f}, degrees),
                                  platform::rotated({0.62f, -0.22f}, degrees)}),
                         polygon({platform::rotated({-0.92f, 0}, degrees), platform::rotated({-0.62f, -0.22f}, degrees),
                                  platform::rotated({-0.62f, 0.22f}, degrees)}));
    c.fill(arrows, withAlpha(kWhite, 0.9f));
    Shape bolt = lightningBolt({}, 1.2f, degrees + 90 - 8);
    c.glow(bolt, Color::hex(0xa0e8ff, 0.8f), 0.12f);
    c.fill(bolt, linear({0, 0.5f}, {0, -0.5f}, {{0, Color::hex(0xfffbd0)}, {1, Color::hex(0xffd22a)}}));
    ballGloss(c);
}

void fiveBallsBoost(Canvas& c) {
    // Five little bubbles fanned behind a "+5".
    const auto& colours = ballColours();
    // Reads the first five ball colours without a size check, so the list must have that many.
    // Centres are about 0.3 apart with radius 0.3, so each bubble overlaps the one before.
    for (int i = 0; i < 5; ++i) {
        Vec2 at = platform::rotated({0, 0.58f}, 60.0f - 30.0f * float(i)) + Vec2{0, -0.15f};
        c.fill(circle(at, 0.3f), radial(at + Vec2{-0.1f, 0.1f}, 0.4f, {{0, lighter(colours[std::size_t(i)].base, 0.5f)}, {1, darker(colours[std::size_t(i)].base, 0.3f)}}));
        c.fill(ellipse(at + Vec2{-0.08f, 0.13f}, {0.12f, 0.06f}, 30), withAlpha(kWhite, 0.7f));
    }
    Shape label = unite(plusSign({-0.32f, -0.35f}, 0.42f, 0.18f), digit(5, {0.2f, -0.35f}, 0.8f, 0.18f));
    // The grown dark copy gives the label a rim, which separates it from the coloured bubbles
    // behind.
    c.fill(grow(label, 0.07f), Color::hex(0x1f5a20));
    c.fill(label, linear({0, 0.05f}, {0, -0.75f}, {{0, Color::hex(0xfffbe0)}, {1, Color::hex(0xffd84a)}}));
}

} // namespace

void registerBubbleArt(SpriteLibrary& lib) {
    for (const BallColours& colour : ballColours()) {
        Color base = colour.base;
        Symbol symbol = colour.symbol;
        addBall(lib, std::string("ball_") + colour.name, "bubbles", [=](Canvas& c) { glossyBall(c, base, symbol); });
        addBall(lib, std::string("ball_") + colour.name + "_plain", "bubbles", [=](Canvas& c) { glossyBall(c, base, Symbol::None); });
    }
    addBall(lib, "ball_stone", "specials", stoneBall);
    addBall(lib, "ball_water", "specials", waterBall);
    addBall(lib, "ball_spider", "specials", silverBall);
    addBall(lib, "ball_largekey", "specials", largeKeyBall);
    // The still picture is frame 0 of the animation, eyes open and head level, so starting the
    // animation causes no jump.
    addBall(lib, "ball_largepanda", "specials", [](Canvas& c) { largePandaBall(c, 0); });
    for (int i = 0; i < kLargePandaFrames; ++i)
        addBall(lib, "LargePandaAnimation_" + std::to_string(i), "animation", [i](Canvas& c) { largePandaBall(c, i); });
    addBall(lib, "ball_centerball", "specials", centreBall);
    addSprite(lib, "centerCreature", "specials", {kCentreCreatureSize, kCentreCreatureSize}, {1.3f, 1.3f},
              [](Canvas& c) { cherryMonster(c, {-0.02f, -0.1f}, 1.05f, 0); });
    addBall(lib, "ball_plus3", "specials", plus3Ball);
    addBall(lib, "ball_fire", "specials", fireBall);
    addBall(lib, "ball_thunder", "specials", thunderBall);

    Vec2 wheelWorld{kWheelSize, kWheelSize};
    // The design square grows by the same factor as the world size, so one design unit has the
    // same length as on a ball and radius 1 is the disc's rim. With another scale the wheels would
    // miss the rim.
    Vec2 wheelDesign = Vec2{kBallBox, kBallBox} * (kWheelSize / kBubbleSpriteSize);
    addSprite(lib, "plus3Wheel", "specials", wheelWorld, wheelDesign, plus3Wheel);
    addSprite(lib, "fireWheel", "specials", wheelWorld, wheelDesign, fireWheel);
    addSprite(lib, "thunderWheel1", "specials", wheelWorld, wheelDesign, thunderWheel1);
    addSprite(lib, "thunderWheel2", "specials", wheelWorld, wheelDesign, thunderWheel2);
    addBall(lib, "chain", "specials", chain);

    Vec2 captiveWorld{kCaptiveSize, kCaptiveSize};
    addSprite(lib, "smallPanda", "captives", captiveWorld, {1, 1}, [](Canvas& c) { smallPanda(c, 0); });
    for (int i = 0; i < kSmallPandaFrames; ++i)
        addSprite(lib, "SmallPandaAnimation_" + std::to_string(i), "animation", captiveWorld, {1, 1},
                  [i](Canvas& c) { smallPanda(c, blinkAt(i, kSmallPandaFrames)); });
    addSprite(lib, "smallKey", "captives", captiveWorld, {1, 1}, [](Canvas& c) { goldKey(c, {0.02f, 0}, 1.05f, 40); });
    // The same key at the same place and size, with a glow beneath, so swapping the two sprites
    // changes just the light.
    addSprite(lib, "smallKeyAnimation", "captives", captiveWorld, {1, 1}, [](Canvas& c) {
        c.glow(circle({}, 0.3f), Color::hex(0xfff0a0, 0.8f), 0.18f);
        goldKey(c, {0.02f, 0}, 1.05f, 40);
    });
    addSprite(lib, "smallspider", "captives", captiveWorld, {1, 1}, [](Canvas& c) { smallSpider(c, 0); });
    // Phases are 0, 0.25, 0.5 and 0.75. Frame 0 equals the still sprite, and a phase of 1 is never
    // drawn.
    for (int i = 0; i < kSpiderFrames; ++i)
        addSprite(lib, "spiderAnimation_" + std::to_string(i), "animation", captiveWorld, {1, 1},
                  [i](Canvas& c) { smallSpider(c, float(i) / float(kSpiderFrames)); });

    addBall(lib, "boostColorBall", "boosts", colourBallBoost);
    addBall(lib, "boostBomb", "boosts", bombBoost);
    addBall(lib, "boostThunderH", "boosts", [](Canvas& c) { thunderBoost(c, 0); });
    addBall(lib, "boostThunderV", "boosts", [](Canvas& c) { thunderBoost(c, 90); });
    addBall(lib, "boostFiveBalls", "boosts", fiveBallsBoost);
}

} // namespace content::art
