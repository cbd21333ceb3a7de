#pragma once
// Every sound effect of the game, synthesized at start (a few milliseconds of CPU for all of them).
// Clips are mono 16-bit at 44100 Hz, peak below -1 dBFS, and fade in and out so they never click.
#include "platform/sound.h"

#include <string>
#include <string_view>

namespace content::sounds {

inline constexpr int kComboSounds = 6;  // "combo1" .. "combo6", rising
inline constexpr int kSwishSounds = 2;  // "swish1", "swish2"
inline constexpr int kPopSounds = 3;    // "pop1" .. "pop3", variants of one pop

// Without samples each clip is only its length (a game with no sound device), made at once. With
// a cache folder, the clips synthesized at an earlier start are taken from there.
void registerSounds(platform::SoundLibrary& library, bool withSamples = true, const std::string& cacheFolder = {});

// The clip of a numbered effect of the sound player: 0 click, 1 bug, 2 bugLeaving, 3 pop1, 4 boiling,
// 5 hit, 6 creakingWheel, 7 spark, 8 win, 9 gameOver, 10 star, 11 scoring, 12 alert, 13 applause,
// 14 outOfMoves, 15 boom, 16 blackHole, 17 coins, 18 coinsDropping. Any other number has no clip of
// its own (the player replays what it holds): an empty name.
std::string_view soundNameForNumber(int number);
// Entry i of the combo and swish lists; an empty name outside them.
std::string_view comboSoundName(int index);
std::string_view swishSoundName(int index);
// Pop variant i (0-based, wraps), so repeated pops need not sound identical.
std::string_view popSoundName(int index);

} // namespace content::sounds
