#pragma once
// The game's page in the app store, opened in the desktop's browser.
#include <string>
#include <vector>

namespace platform {
// The command that opens `address`: the opener and the address as one argument, never through a
// shell, so an address with spaces, quotes or ";" stays one harmless word.
std::vector<std::string> storePageCommand(const std::string& address);
// Starts the opener without waiting for it; false when it could not be started.
bool openStorePage(const std::string& address);
} // namespace platform
