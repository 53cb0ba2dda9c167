// The executable's resources as the system reads them from this test
// program, which carries the reader's resource script.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "message_loop.h"

namespace lumaroc::wine_test {
namespace {

// Checks the running program's own resources: the icon group at six sizes, then the version
// record, both its fixed part and its strings. The icons come through the process's module handle,
// whereas the version functions need a file path. Each icon and the bitmaps obtained from it are
// released before the next size is tried.
TEST(Resources, IconGroupLoadsAtEachSize) {
  for (int size : {16, 24, 32, 48, 64, 256}) {
    HANDLE icon = LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(32512), IMAGE_ICON, size, size, 0);
    ASSERT_NE(icon, nullptr) << size;
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(static_cast<HICON>(icon), &info));
    BITMAP bitmap{};
    GetObjectW(info.hbmColor != nullptr ? info.hbmColor : info.hbmMask, sizeof bitmap, &bitmap);
    EXPECT_EQ(bitmap.bmWidth, size);
    if (info.hbmColor != nullptr) DeleteObject(info.hbmColor);
    if (info.hbmMask != nullptr) DeleteObject(info.hbmMask);
    DestroyIcon(static_cast<HICON>(icon));
  }
}

// Copies the text out of `block`, which owns the memory the query points to. A failed lookup gives
// a marker instead of a null pointer, so the comparison fails with a readable value.
std::wstring query_string(const std::vector<char>& block, const wchar_t* path) {
  void* value = nullptr;
  UINT length = 0;
  if (!VerQueryValueW(block.data(), path, &value, &length) || value == nullptr) return L"<absent>";
  return static_cast<const wchar_t*>(value);
}

TEST(Resources, VersionRecordReadsBack) {
  wchar_t path[MAX_PATH];
  // A return of 0 means failure and would leave no usable path for the calls below.
  ASSERT_GT(GetModuleFileNameW(nullptr, path, MAX_PATH), 0u);
  const DWORD size = GetFileVersionInfoSizeW(path, nullptr);
  ASSERT_GT(size, 0u);
  std::vector<char> block(size);
  ASSERT_TRUE(GetFileVersionInfoW(path, 0, size, block.data()));

  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  // The root query yields a pointer into `block`, so the fixed record must not be used after the
  // vector is gone or resized.
  ASSERT_TRUE(VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
  EXPECT_EQ(fixed->dwFileVersionMS, 0x00000009u);
  EXPECT_EQ(fixed->dwFileVersionLS, 0x00020000u);
  EXPECT_EQ(fixed->dwProductVersionMS, 0x00000009u);
  EXPECT_EQ(fixed->dwProductVersionLS, 0x00020000u);
  EXPECT_EQ(fixed->dwFileOS, 0x40004u);
  EXPECT_EQ(fixed->dwFileType, 1u);

  EXPECT_EQ(query_string(block, L"\\StringFileInfo\\000004b0\\FileVersion"), L"0.9.0");
  EXPECT_EQ(query_string(block, L"\\StringFileInfo\\000004b0\\ProductVersion"), L"0.9.0");
  EXPECT_EQ(query_string(block, L"\\StringFileInfo\\000004b0\\ProductName"), L"Lumaroc");
  EXPECT_EQ(query_string(block, L"\\StringFileInfo\\000004b0\\CompanyName"), L"lumaroc");
}

}  // namespace
}  // namespace lumaroc::wine_test
