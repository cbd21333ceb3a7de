#pragma once
// The painters behind the sprites, shared by the art files. Internal to content/art.
//
// A painter draws in design units on a canvas centred on the origin, y up. Bubble-sized pictures
// use a design box of kBallBox across, in which the bubble's disc has radius 1.
#include "content/art/canvas.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform {
class SpriteLibrary;
}

namespace content::art {

using Painter = std::function<void(Canvas&)>;

// The palette every painter shares: white highlights, the warm near-black of outlines and pupils,
// and the gold of stars, coins and trims.
inline constexpr Color kWhite{1, 1, 1, 1};
inline constexpr Color kInk = Color::hex(0x2a2238);
inline constexpr Color kGold = Color::hex(0xffc93a);

// The disc fills 90 % of a bubble sprite; the rest leaves room for its soft shadow and lets
// neighbouring bubbles touch on the lattice, where a sprite is shown slightly larger than a cell.
inline constexpr float kBallDiscShare = 0.9f;
inline constexpr float kBallBox = 2.0f / kBallDiscShare;

// A fixed scatter in 0..1 for stars, clouds and flowers: the same picture every time, and no draw
// from the game's random generator, which must stay untouched for replays.
float scatter(std::uint32_t i, std::uint32_t salt);

// Adds a sprite whose picture is painted afresh at every density asked for.
void addSprite(platform::SpriteLibrary& library, std::string name, std::string group, Vec2 worldSize,
               Vec2 designSize, Painter painter, Vec2 pivot = {0.5f, 0.5f});

enum class Symbol { None, Drop, Leaf, Heart, Star, Sun };

struct BallColours {
    const char* name;  // the colour's tag: "blue" ...
    Color base;
    Symbol symbol;
};
const std::vector<BallColours>& ballColours();  // blue, green, red, violet, yellow

// Glossy bubble pieces, for faces and for anything round that should look like one.
void ballShadow(Canvas& c, float radius = 1);
void ballBody(Canvas& c, Color base, float radius = 1);
void ballGloss(Canvas& c, float radius = 1, float strength = 1);
void glossyBall(Canvas& c, Color base, Symbol symbol);
Shape symbolShape(Symbol symbol);  // about 0.9 across, centred

// Digits and a plus sign of stroked lines, for "+3" and "+5"; height about 1.
Shape digit(int value, Vec2 centre, float height, float width);
Shape plusSign(Vec2 centre, float size, float width);
Shape lightningBolt(Vec2 centre, float length, float degrees);
Shape keyShape(Vec2 centre, float size, float degrees);
Shape flame(Vec2 centre, float size);

// Characters, drawn at about 1 design unit across.
void pandaHead(Canvas& c, Vec2 centre, float size, float blink, float earTilt);
void spiderFigure(Canvas& c, Vec2 centre, float size, float legPhase);
void cherryMonster(Canvas& c, Vec2 centre, float size, float blink);
void goldKey(Canvas& c, Vec2 centre, float size, float degrees);

void registerBubbleArt(platform::SpriteLibrary& library);
void registerInterfaceArt(platform::SpriteLibrary& library);
void registerBackdropArt(platform::SpriteLibrary& library);
void registerMapArt(platform::SpriteLibrary& library);

} // namespace content::art
