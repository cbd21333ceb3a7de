#pragma once
// Stand-in art and sounds for tests of drawing and audio: solid squares and short beeps.
#include "platform/sound.h"
#include "platform/sprites.h"

#include <string>

namespace testsupport {

// A square sprite of one opaque colour, 1 x 1 world unit.
void addSolidSprite(platform::SpriteLibrary& library, const std::string& name, unsigned rgb);
// A clip of the given length (a quiet sine).
void addBeep(platform::SoundLibrary& library, const std::string& name, float seconds);

} // namespace testsupport
