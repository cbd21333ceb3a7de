#pragma once
// The windowed side of the command line: the game (or the gallery) in an SDL window, and
// screenshots after a number of frames.
namespace app {

struct Arguments;
// Opens the window and runs until it closes; returns the process exit code.
int runWindow(const Arguments& arguments);

} // namespace app
