// The reader's backend on Windows: WebView2 on the system's runtime.
#include "shell/windows/webview2_backend.h"

namespace lumaroc::shell {

std::unique_ptr<App::Backend> make_backend() {
  return windows::make_webview2_backend(windows::system_environment());
}

}  // namespace lumaroc::shell
