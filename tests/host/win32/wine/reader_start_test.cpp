// The built lumaroc.exe started as a user would start it, on a system
// without the WebView2 runtime: a GUI-subsystem program (no console) that
// ends with exit code 101 and the start-up failure on standard error.
#include <gtest/gtest.h>

#include <windows.h>
#include <shellapi.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace lumaroc::wine_test {
namespace {

std::wstring reader_path() {
  const char* path = std::getenv("LUMAROC_READER_EXE");
  return path != nullptr ? std::wstring(path, path + std::strlen(path)) : std::wstring();
}

struct Handle {
  HANDLE h = nullptr;
  ~Handle() {
    if (h != nullptr && h != INVALID_HANDLE_VALUE) CloseHandle(h);
  }
};

TEST(ReaderStart, IsAWindowsGuiProgram) {
  const std::wstring path = reader_path();
  ASSERT_FALSE(path.empty()) << "LUMAROC_READER_EXE names no executable";
  // High word: the subsystem version of a GUI program; 0 for a console one.
  const auto type = static_cast<DWORD_PTR>(SHGetFileInfoW(path.c_str(), 0, nullptr, 0, SHGFI_EXETYPE));
  EXPECT_EQ(LOWORD(type), 0x4550u) << "not a PE executable";
  EXPECT_NE(HIWORD(type), 0u) << "a console program";
}

TEST(ReaderStart, WithoutTheRuntimeExits101WithTheFailureOnStandardError) {
  const std::wstring path = reader_path();
  ASSERT_FALSE(path.empty());
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  Handle read_end, write_end;
  ASSERT_TRUE(CreatePipe(&read_end.h, &write_end.h, &inherit, 0));
  SetHandleInformation(read_end.h, HANDLE_FLAG_INHERIT, 0);
  Handle null_in;
  null_in.h = CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, OPEN_EXISTING, 0, nullptr);

  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = null_in.h;
  startup.hStdOutput = write_end.h;
  startup.hStdError = write_end.h;
  PROCESS_INFORMATION process{};
  std::wstring command = L"\"" + path + L"\"";
  ASSERT_TRUE(CreateProcessW(path.c_str(), command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                             &process))
      << GetLastError();
  Handle process_handle{process.hProcess}, thread_handle{process.hThread};
  CloseHandle(write_end.h);
  write_end.h = nullptr;

  std::string output;
  char buffer[4096];
  DWORD n = 0;
  while (ReadFile(read_end.h, buffer, sizeof buffer, &n, nullptr) && n > 0) output.append(buffer, n);
  ASSERT_EQ(WaitForSingleObject(process.hProcess, 60000), WAIT_OBJECT_0);
  DWORD code = 0;
  ASSERT_TRUE(GetExitCodeProcess(process.hProcess, &code));

  EXPECT_EQ(code, 101u) << output;
  const std::string prefix = "Failed to setup app: ";
  ASSERT_EQ(output.compare(0, prefix.size(), prefix), 0) << output;
  // The error's own text follows, on the one line.
  const std::string rest = output.substr(prefix.size());
  EXPECT_NE(rest.find("WebView2"), std::string::npos) << output;
  EXPECT_EQ(rest.find('\n'), rest.size() - 1) << output;
}

}  // namespace
}  // namespace lumaroc::wine_test
