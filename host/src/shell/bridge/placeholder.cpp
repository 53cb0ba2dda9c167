// Placeholder filling; see placeholder.h.
#include "shell/bridge/placeholder.h"

namespace lumaroc::shell::bridge {

// Replaces from left to right, resuming each search behind the value just inserted; the
// placeholder must not be empty, since that matches everywhere.
std::string fill_placeholder(std::string_view text, std::string_view placeholder, std::string_view value) {
  std::string out(text);
  for (auto at = out.find(placeholder); at != std::string::npos; at = out.find(placeholder, at + value.size())) {
    out.replace(at, placeholder.size(), value);
  }
  return out;
}

}  // namespace lumaroc::shell::bridge
