#pragma once
// What the program may do where it runs: as the desktop program, or as the web page, where the
// browser stands between the game and the machine.

namespace platform {

#ifdef __EMSCRIPTEN__
constexpr bool kCanStartPrograms = false;  // a page starts no processes
#else
constexpr bool kCanStartPrograms = true;
#endif

} // namespace platform
