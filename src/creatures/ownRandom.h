#pragma once
// Creatures that draw random numbers as they live (idle pauses, new spots to fly to) keep a
// generator of their own, seeded once from the game's when they are made. Their draws then come at
// moments set by frame time without shifting the game's own sequence, so the launcher's colours
// stay the same at any frame rate.
#include "platform/engine.h"
#include "platform/random.h"

inline platform::Random ownRandom(platform::Engine& engine) { return platform::Random(engine.random().nextBits()); }
