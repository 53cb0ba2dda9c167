// The context of this executable: the configuration record and capability
// grant that the build generated and compiled in, and the content server
// answering from the compiled-in bundle. Nothing is made at run time; the
// call gathers the three.
#pragma once

#include "shell/api/app.h"

namespace lumaroc {

shell::Context compiled_context();

}  // namespace lumaroc
