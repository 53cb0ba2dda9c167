// Which WebView2 runtime the web views use, by the configured installation
// mode: the runtime installed on the system, or (fixed-runtime mode) a
// runtime folder shipped beside the executable, which the framework names
// through the environment before the first web view is created. No Win32
// here: the rule is a pure function, tested on every platform.
#pragma once

#include <filesystem>
#include <optional>

namespace lumaroc::shell::win32 {

inline constexpr const wchar_t* kBrowserFolderVariable = L"WEBVIEW2_BROWSER_EXECUTABLE_FOLDER";

struct WebView2Install {
  enum class Mode { download_bootstrapper, embed_bootstrapper, offline_installer, fixed_runtime, skip };
  Mode mode = Mode::download_bootstrapper;
  bool silent = true;
  std::filesystem::path fixed_runtime_path;  // fixed_runtime only, usually relative
};

// What the reader ships with: the system's runtime, through the silent
// download bootstrapper of the installer.
inline const WebView2Install kShippedInstall{WebView2Install::Mode::download_bootstrapper, true, {}};

// The folder to put into kBrowserFolderVariable, or nullopt to leave the
// environment as it is: always nullopt except in fixed-runtime mode, and
// then nullopt too when the executable's own path is unknown.
std::optional<std::filesystem::path> fixed_runtime_folder(const WebView2Install& install,
                                                          const std::optional<std::filesystem::path>& executable);

}  // namespace lumaroc::shell::win32
