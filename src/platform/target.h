#pragma once
// What the program may do where it runs: as the desktop program, or as the web page, where the
// browser stands between the game and the machine.

namespace platform {

#ifdef __EMSCRIPTEN__
constexpr bool kCanStartThreads = false;  // the page runs on the browser's one thread
#else
constexpr bool kCanStartThreads = true;
#endif

} // namespace platform
