#pragma once

namespace app {

struct Arguments;

// `--export-save FILE` and `--import-save FILE`: the player's store (or --store PATH) as plain text
// and back. Import refuses a file with any bad line, naming FILE:LINE and the reason, and leaves the
// store as it was. 0 done, 1 a file or the store could not be used, 2 bad usage.
int saveCommand(const Arguments& arguments);

} // namespace app
