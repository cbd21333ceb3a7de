#pragma once
// What only the web page needs of the browser. Built into the web version alone (platform/web/);
// the callers guard it with __EMSCRIPTEN__.
#include <string>

namespace platform::web {

// Copies the page's files (the player's store) into the browser's IndexedDB, where they outlive
// the page. Returns at once; a copy asked for while one runs follows it.
void keepFiles();

// The player left the game: the page shows its goodbye screen, with a way to play again.
void showGoodbye();

// Opens an address in a new tab.
bool openAddress(const std::string& address);

} // namespace platform::web
