#pragma once
// Collision layers of the play scene. The numbers 9, 10, 13, 14 and 17 are fixed by the game's
// rules; the named ones without a fixed number are ours.
namespace layers {
inline constexpr int Popped = 0;       // a bubble that has popped
inline constexpr int Ball = 9;         // bubbles resting on the board
inline constexpr int Mesh = 10;        // lattice cells
inline constexpr int BallSearch = 11;  // the aim scan's probe child of each bubble
inline constexpr int Border = 12;      // side walls, the game-over border, the top border
inline constexpr int Falling = 13;     // falling or swept bubbles
inline constexpr int CrossBorder = 14; // what a bubble must not cross
inline constexpr int Launcher = 17;    // bubbles waiting in the launcher
inline constexpr int Pot = 18;         // pots that catch falling bubbles
inline constexpr int Bug = 19;         // combo bugs, touched by falling and flying bubbles

inline constexpr unsigned maskOf(int layer) { return 1u << layer; }
} // namespace layers
