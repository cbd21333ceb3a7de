#pragma once
// Creature sounds thin themselves out: each sound counts itself on the play controller for a short
// window, and a sound plays only while few others do.
class mainscript;

// Counts one more sound in `counter` of the play controller for 0.2 s (the play controller keeps
// the countdown, so it outlives the creature); true if at most `atOnce` are counted now.
bool countSound(int mainscript::*counter, int atOnce);
