#pragma once
// The play field: the part of the world the board, its walls and the launcher stand in, in world
// units (y up). It is the same at every window shape: the lattice, the bubbles and the walls are
// laid out for its width, and the play camera fits it into the screen and shows the backdrop around
// it. So a shot flies, bounces and lands at every shape as it does on a 9:16 phone.
namespace field {
inline constexpr float kHalfHeight = 6.0f;
inline constexpr float kHalfWidth = kHalfHeight * 9.0f / 16.0f;
inline constexpr float kCentreY = 0.5f;
inline constexpr float kBottom = kCentreY - kHalfHeight;
} // namespace field
