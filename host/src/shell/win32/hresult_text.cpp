// Readable texts for HRESULTs; see hresult_text.h.
#include "shell/win32/hresult_text.h"

#include <cstdio>
#include <string_view>

#include "shell/win32/utf16.h"

namespace lumaroc::shell::win32 {

std::string hresult_text(HRESULT hr) {
  wchar_t* buffer = nullptr;
  const DWORD n = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                     FORMAT_MESSAGE_IGNORE_INSERTS,
                                 nullptr, static_cast<DWORD>(hr), 0, reinterpret_cast<LPWSTR>(&buffer), 0, nullptr);
  std::string message;
  if (n > 0 && buffer != nullptr) {
    message = narrow(std::wstring_view(buffer, n));
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == ' ')) {
      message.pop_back();
    }
  }
  LocalFree(buffer);
  char code[16];
  std::snprintf(code, sizeof code, "0x%08lX", static_cast<unsigned long>(hr));
  return message.empty() ? std::string("error ") + code : message + " (" + code + ")";
}

}  // namespace lumaroc::shell::win32
