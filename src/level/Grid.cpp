#include "level/Grid.h"

#include "platform/runValue.h"

// Class-wide values that live for a run (platform/runValue.h): a new engine sets them back to these.
thread_local bool Grid::stillHaveBalls =
    platform::runValue<bool>(true, []() -> auto& { return stillHaveBalls; });
