// Named base directories over the shell's known folders.
#include "shell/win32/known_folders.h"

#include <filesystem>

#include "shell/win32/utf16.h"

namespace lumaroc::shell::win32 {

std::optional<std::wstring> known_folder(REFKNOWNFOLDERID id) {
  PWSTR path = nullptr;
  std::optional<std::wstring> out;
  if (SUCCEEDED(SHGetKnownFolderPath(id, KF_FLAG_DEFAULT, nullptr, &path)) && path != nullptr) out = path;
  // The path was copied into the string above, so the shell's buffer can go here. The shell
  // requires this call whether or not the lookup succeeded, and freeing null does nothing.
  CoTaskMemFree(path);
  return out;
}

std::optional<std::filesystem::path> executable_path() {
  std::wstring buffer(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (n == 0) return std::nullopt;
    // A cut-off path makes the call return the full buffer size, so only a smaller count is a
    // complete path. A 300-character path first returns 260, the buffer grows to 520, and the next
    // pass returns 300.
    if (n < buffer.size()) return std::filesystem::path(buffer.substr(0, n));
    buffer.resize(buffer.size() * 2);  // truncated: try again with room
  }
}

std::optional<std::string> system_folder(std::string_view name, std::span<const std::string> below) {
  namespace fs = std::filesystem;
  auto with_below = [below](fs::path p) {
    for (const std::string& part : below) p /= widen(part);
    return narrow(p.wstring());
  };
  auto folder = [&with_below](REFKNOWNFOLDERID id) -> std::optional<std::string> {
    auto base = known_folder(id);
    if (!base) return std::nullopt;
    return with_below(fs::path(*base));
  };
  if (name == "home") return folder(FOLDERID_Profile);
  if (name == "config" || name == "data") return folder(FOLDERID_RoamingAppData);
  if (name == "localData" || name == "cache") return folder(FOLDERID_LocalAppData);
  if (name == "desktop") return folder(FOLDERID_Desktop);
  if (name == "document") return folder(FOLDERID_Documents);
  if (name == "download") return folder(FOLDERID_Downloads);
  if (name == "audio") return folder(FOLDERID_Music);
  if (name == "picture") return folder(FOLDERID_Pictures);
  if (name == "public") return folder(FOLDERID_Public);
  if (name == "template") return folder(FOLDERID_Templates);
  if (name == "video") return folder(FOLDERID_Videos);
  if (name == "temp") {
    wchar_t buffer[MAX_PATH + 1];
    const DWORD n = GetTempPathW(MAX_PATH + 1, buffer);
    if (n == 0) return std::nullopt;
    return with_below(fs::path(std::wstring(buffer, n)).parent_path());
  }
  if (name == "executable") {
    const auto executable = executable_path();
    if (!executable) return std::nullopt;
    return with_below(executable->parent_path());
  }
  return std::nullopt;
}

}  // namespace lumaroc::shell::win32
