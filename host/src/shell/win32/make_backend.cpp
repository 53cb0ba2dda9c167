// The reader's backend on Windows: WebView2 on the system's runtime.
#include "shell/win32/webview2_backend.h"

namespace lumaroc::shell {

std::unique_ptr<App::Backend> make_backend() {
  return win32::make_webview2_backend(win32::system_environment());
}

}  // namespace lumaroc::shell
