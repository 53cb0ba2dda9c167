// The executable's resources as the system reads them: from this test
// program, which carries the reader's resource script, and from the built
// lumaroc.exe (loaded as a data file; its path in LUMAROC_READER_EXE).
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "message_loop.h"

namespace lumaroc::wine_test {
namespace {

// Runs the same three checks, on icon, version record and manifest, against two executables chosen
// by the test parameter. The fixture resolves that parameter to a path and a module handle before
// each check: the version functions read the file through the path, while icon and manifest come
// from the handle. The expected values are the same for both, so a resource that is right in one
// and wrong in the other fails under that one's name.
struct Module {
  const char* name;
  std::wstring path;
  HMODULE handle = nullptr;  // owned when loaded as a data file
};

std::wstring own_path() {
  wchar_t path[MAX_PATH];
  return std::wstring(path, GetModuleFileNameW(nullptr, path, MAX_PATH));
}

std::wstring reader_path() {
  const char* path = std::getenv("LUMAROC_READER_EXE");
  if (path == nullptr) return {};
  return std::wstring(path, path + std::strlen(path));
}

class Resources : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    if (std::string(GetParam()) == "test program") {
      path_ = own_path();
      // GetModuleHandleW adds no reference, so loaded_ stays false and TearDown leaves this handle
      // alone.
      module_ = GetModuleHandleW(nullptr);
      return;
    }
    path_ = reader_path();
    ASSERT_FALSE(path_.empty()) << "LUMAROC_READER_EXE names no executable";
    // Maps the file to read its resources, without running its code or loading the DLLs it depends
    // on.
    module_ = LoadLibraryExW(path_.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    ASSERT_NE(module_, nullptr) << "cannot load " << GetParam() << " as a data file: " << GetLastError();
    loaded_ = true;
  }
  void TearDown() override {
    if (loaded_) FreeLibrary(module_);
  }

  std::wstring path_;
  HMODULE module_ = nullptr;
  bool loaded_ = false;
};

TEST_P(Resources, IconGroupLoadsAtEachSize) {
  for (int size : {16, 24, 32, 48, 64, 256}) {
    HANDLE icon = LoadImageW(module_, MAKEINTRESOURCEW(32512), IMAGE_ICON, size, size, 0);
    ASSERT_NE(icon, nullptr) << size;
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(static_cast<HICON>(icon), &info));
    BITMAP bitmap{};
    // A monochrome icon has no colour bitmap, so its mask is measured instead; that mask stacks
    // two images in height, but its width still equals the icon's.
    GetObjectW(info.hbmColor != nullptr ? info.hbmColor : info.hbmMask, sizeof bitmap, &bitmap);
    EXPECT_EQ(bitmap.bmWidth, size);
    if (info.hbmColor != nullptr) DeleteObject(info.hbmColor);
    if (info.hbmMask != nullptr) DeleteObject(info.hbmMask);
    DestroyIcon(static_cast<HICON>(icon));
  }
}

std::wstring query_string(const std::vector<char>& block, const wchar_t* path) {
  void* value = nullptr;
  UINT length = 0;
  if (!VerQueryValueW(block.data(), path, &value, &length) || value == nullptr) return L"<absent>";
  return static_cast<const wchar_t*>(value);
}

TEST_P(Resources, VersionRecordReadsBack) {
  const DWORD size = GetFileVersionInfoSizeW(path_.c_str(), nullptr);
  ASSERT_GT(size, 0u);
  std::vector<char> block(size);
  ASSERT_TRUE(GetFileVersionInfoW(path_.c_str(), 0, size, block.data()));

  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  ASSERT_TRUE(VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
  EXPECT_EQ(fixed->dwFileVersionMS, 0x00000009u);
  EXPECT_EQ(fixed->dwFileVersionLS, 0x00020000u);
  EXPECT_EQ(fixed->dwProductVersionMS, 0x00000009u);
  EXPECT_EQ(fixed->dwProductVersionLS, 0x00020000u);
  EXPECT_EQ(fixed->dwFileOS, 0x40004u);
  EXPECT_EQ(fixed->dwFileType, 1u);

  // The eight hex digits select a string table by language and code page; if the table is stored
  // under another pair, the lookup gives the absent marker.
  EXPECT_EQ(query_string(block, L"\\StringFileInfo\\000004b0\\FileVersion"), L"0.9.0");
  EXPECT_EQ(query_string(block, L"\\StringFileInfo\\000004b0\\ProductVersion"), L"0.9.0");
  EXPECT_EQ(query_string(block, L"\\StringFileInfo\\000004b0\\ProductName"), L"Lumaroc");
  EXPECT_EQ(query_string(block, L"\\StringFileInfo\\000004b0\\CompanyName"), L"lumaroc");
}

TEST_P(Resources, ManifestIsTheSourceFile) {
  HRSRC found = FindResourceW(module_, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));
  ASSERT_NE(found, nullptr);
  const DWORD size = SizeofResource(module_, found);
  const auto* bytes = static_cast<const char*>(LockResource(LoadResource(module_, found)));
  ASSERT_NE(bytes, nullptr);
  std::ifstream source(LUMAROC_MANIFEST_FILE, std::ios::binary);
  ASSERT_TRUE(source) << LUMAROC_MANIFEST_FILE;
  const std::string expected((std::istreambuf_iterator<char>(source)), std::istreambuf_iterator<char>());
  // Resource data has no terminator, so its size bounds the string; the source is read in binary
  // to keep its line endings as they are.
  EXPECT_EQ(std::string(bytes, size), expected);
}

// GoogleTest allows just letters, digits and underscores in a test name, so both parameters, one
// with a space and one with a dot, are mapped to plain names.
INSTANTIATE_TEST_SUITE_P(Modules, Resources, ::testing::Values("test program", "lumaroc.exe"),
                         [](const auto& param) { return std::string(param.param) == "test program" ? "TestProgram" : "Reader"; });

}  // namespace
}  // namespace lumaroc::wine_test
