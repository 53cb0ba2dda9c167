// The context of this executable: the configuration record, capability
// grant and bundle that the build generated and compiled in. Nothing is made
// at run time; the call gathers the three.
#pragma once

#include "shell/app.h"

namespace lumaroc {

shell::Context compiled_context();

}  // namespace lumaroc
