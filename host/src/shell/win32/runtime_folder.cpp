// The fixed-runtime folder: the executable's folder joined with the
// configured path (an absolute path stands for itself).
#include "shell/win32/runtime_folder.h"

namespace lumaroc::shell::win32 {

std::optional<std::filesystem::path> fixed_runtime_folder(const WebView2Install& install,
                                                          const std::optional<std::filesystem::path>& executable) {
  if (install.mode != WebView2Install::Mode::fixed_runtime) return std::nullopt;
  if (!executable || executable->empty() || !executable->has_parent_path()) return std::nullopt;
  return executable->parent_path() / install.fixed_runtime_path;
}

}  // namespace lumaroc::shell::win32
