// Running one job on several threads at once.
#pragma once

#include <functional>

namespace lumaroc::packer {

// Runs `work` on `count` threads at once (at least one), the caller's among
// them, and returns when every run has ended. The first exception any run
// threw is then thrown here, so a failure on another thread is reported to
// the caller instead of ending the process; later ones are dropped.
void run_on_threads(unsigned count, const std::function<void()>& work);

}  // namespace lumaroc::packer
