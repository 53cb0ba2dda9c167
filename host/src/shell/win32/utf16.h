// UTF-8 <-> UTF-16 for the Win32 and WebView2 calls.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace lumaroc::shell::win32 {

std::wstring widen(std::string_view text);
std::string narrow(std::wstring_view text);

// A string the callee allocated with CoTaskMemAlloc (WebView2's out
// parameters); freed with this object.
class CoTaskString {
 public:
  CoTaskString() = default;
  CoTaskString(const CoTaskString&) = delete;
  CoTaskString& operator=(const CoTaskString&) = delete;
  ~CoTaskString() { CoTaskMemFree(text_); }
  LPWSTR* out() { return &text_; }
  std::string utf8() const { return text_ != nullptr ? narrow(text_) : std::string(); }

 private:
  LPWSTR text_ = nullptr;
};

}  // namespace lumaroc::shell::win32
