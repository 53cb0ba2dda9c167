// Texts of the invoke path.
#include "shell/api/invoke.h"

namespace lumaroc::shell {

std::string not_found_text(const std::string& command) { return "Command " + command + " not found"; }

}  // namespace lumaroc::shell
