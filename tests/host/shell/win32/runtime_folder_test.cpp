// The WebView2 runtime folder rule: only the fixed-runtime mode names a
// folder, below the executable's own folder.
#include <gtest/gtest.h>

#include "shell/win32/runtime_folder.h"

namespace lumaroc::shell::win32 {
namespace {

using Mode = WebView2Install::Mode;
namespace fs = std::filesystem;

TEST(RuntimeFolder, ShippedInstallLeavesTheEnvironmentAlone) {
  EXPECT_EQ(kShippedInstall.mode, Mode::download_bootstrapper);
  EXPECT_FALSE(fixed_runtime_folder(kShippedInstall, fs::path("/opt/lumaroc/lumaroc.exe")));
}

TEST(RuntimeFolder, OnlyTheFixedRuntimeModeNamesAFolder) {
  for (Mode mode : {Mode::download_bootstrapper, Mode::embed_bootstrapper, Mode::offline_installer, Mode::skip}) {
    // A path set beside another mode is not looked at.
    EXPECT_FALSE(fixed_runtime_folder({mode, true, "runtime"}, fs::path("/opt/lumaroc/lumaroc.exe")));
  }
}

TEST(RuntimeFolder, FixedRuntimeFolderIsBelowTheExecutablesFolder) {
  const WebView2Install fixed{Mode::fixed_runtime, true, fs::path("webview2") / "runtime"};
  EXPECT_EQ(fixed_runtime_folder(fixed, fs::path("/opt/lumaroc/lumaroc.exe")),
            fs::path("/opt/lumaroc/webview2/runtime"));
}

TEST(RuntimeFolder, AnAbsoluteFixedRuntimeFolderIsTakenAsItIs) {
  const WebView2Install absolute{Mode::fixed_runtime, true, fs::path("/srv/runtime")};
  EXPECT_EQ(fixed_runtime_folder(absolute, fs::path("/opt/lumaroc/lumaroc.exe")), fs::path("/srv/runtime"));
}

TEST(RuntimeFolder, UnknownExecutablePathSetsNothing) {
  const WebView2Install fixed{Mode::fixed_runtime, true, "runtime"};
  EXPECT_FALSE(fixed_runtime_folder(fixed, std::nullopt));
  EXPECT_FALSE(fixed_runtime_folder(fixed, fs::path()));
  EXPECT_FALSE(fixed_runtime_folder(fixed, fs::path("lumaroc.exe")));  // no folder part
}

}  // namespace
}  // namespace lumaroc::shell::win32
