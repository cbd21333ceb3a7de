#pragma once
// The windowed side of the command line: the game (or the gallery) in an SDL window, and
// screenshots after a number of frames.
namespace app {

// Whether the arguments ask for a window (no headless tool was named).
bool isWindowCommand(int argc, char** argv);
// Opens the window and runs until it closes; returns the process exit code.
int runWindow(int argc, char** argv);

} // namespace app
