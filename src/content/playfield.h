#pragma once
#include "level/field.h"

// Where things stand in the play scene, in world units (y up). The play field is 12 units high,
// centred at y 0.5, and spans x -3.375..3.375 and y -5.5..6.5 (at 9:16 exactly the view): the
// goal icon at (-3, 6), the target stars in their strip at the bottom of the heads-up bar, the
// launcher near the bottom.
namespace playfield {
inline constexpr float kCameraHalfHeight = field::kHalfHeight;
inline constexpr float kCameraY = field::kCentreY;
// The target stars of Vertical levels line up here, in the heads-up bar's lowest strip (pixels
// 66-92 of 960), at this scale: higher up they would pile over the goal count, score and moves.
inline constexpr float kTargetStarY = kCameraY + kCameraHalfHeight - 79.0f / 80.0f;
inline constexpr float kTargetStarScale = 0.55f;
// The board builder's own height: the lattice's top row lies this high on the board container.
inline constexpr float kTopRowY = 0.0f;
// The lattice row of a Rounded level's centre creature (map row 6, six rows lower on the lattice).
inline constexpr int kRoundedCentreRow = 12;
// The top reference line, a little above the top row: bubbles within 0.6 below it are anchors,
// so the top row hangs from it and the second row (one row pitch lower) does not.
inline constexpr float kLineAboveTopRow = 0.3f;
// The container never sits lower than this, so short boards hang from the top of the screen with
// their top row just under the heads-up bar.
inline constexpr float kLowestMeshesY = 4.95f;
inline constexpr float kLimitLineY = kLowestMeshesY + 6.33f;
// Bubble colliders, in the bubble's own units (the face is 1 unit across before scaling).
inline constexpr float kBallBoxSize = 0.5f;
inline constexpr float kBallCircleRadius = 0.5f;
inline constexpr float kBallSearchRadius = 0.45f;
} // namespace playfield
