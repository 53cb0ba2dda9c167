// The host's command dispatcher: the invoke handler given to the
// framework. Called on the UI thread, one request at a time.
#pragma once

#include <span>

#include "shell/api/invoke.h"

namespace lumaroc {

// Takes requests naming a row of `table` (exact, case-sensitive match):
// UI-thread rows answer before returning, worker rows are moved whole onto
// the worker pool. Returns false for any other name.
bool dispatch_command(std::span<const shell::HostCommand> table, shell::InvokeRequest& request,
                      shell::Runtime& runtime);

}  // namespace lumaroc
