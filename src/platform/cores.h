#pragma once
// The processor cores this process may run on.
namespace platform {

// The cores of the process's CPU affinity (what `taskset` or a container allows), at least 1:
// work split over threads is split over these, not over every core the machine has.
int usableCores();

} // namespace platform
