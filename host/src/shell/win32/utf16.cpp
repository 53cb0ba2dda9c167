// UTF-8 <-> UTF-16 for the Windows backend.
#include "shell/win32/utf16.h"

namespace lumaroc::shell::win32 {

std::wstring widen(std::string_view text) {
  // A zero length makes MultiByteToWideChar fail, so empty text returns early.
  if (text.empty()) return {};
  // The first call only measures. The length is explicit, so no terminator is counted: the two
  // bytes of "é" give n = 1.
  const int n = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring out(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n);
  return out;
}

std::string narrow(std::wstring_view text) {
  if (text.empty()) return {};
  // Measured first, as in widen(); a surrogate pair, two units, gives n = 4.
  const int n =
      WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n, nullptr, nullptr);
  return out;
}

}  // namespace lumaroc::shell::win32
