#pragma once
// Every picture of the game, drawn in code. registerArt adds each sprite by the name the game uses
// ("ball_red", "fireWheel", "background_3") with its world size; nothing is drawn until a backend
// asks a sprite for its picture at the density it shows it, so pictures stay sharp at any size.
#include "platform/sprites.h"

namespace content::art {

// World width of a bubble sprite at scale 1. The board builder scales every bubble from the
// screen width (a cell is about 0.56 units in a 9:16 window, the bubble's scale about 0.57), so a
// face is drawn one unit across and its disc, 90 % of the sprite, just fills a cell. Captives,
// wheels and chains are children of the bubble and sized in the same unit.
inline constexpr float kBubbleSpriteSize = 1.0f;

// World size of the play backdrops: a 9:16 view at half-height 5 with some room to spare for
// wider or taller windows.
inline constexpr float kBackdropWidth = 6.4f;
inline constexpr float kBackdropHeight = 11.4f;
// Play backdrops "background_1" .. "background_4", one for each band of five levels, and with each
// the stalks that frame the field's sides, "sideLeft_N" and "sideRight_N", this wide.
inline constexpr int kPlayBackdrops = 4;
inline constexpr float kPlaySideWidth = 0.6f;

// Frames of the animated creatures.
inline constexpr int kSmallPandaFrames = 6;
inline constexpr int kSpiderFrames = 4;
inline constexpr int kBugFrames = 6;
inline constexpr int kRescuedFrames = 8;
inline constexpr int kExplosionFrames = 8;
inline constexpr int kThunderSweepFrames = 3;
inline constexpr int kBabyFrames = 8;

void registerArt(platform::SpriteLibrary& library);

} // namespace content::art
