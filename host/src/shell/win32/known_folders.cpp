// Named base directories over the shell's known folders.
#include "shell/win32/known_folders.h"

#include <filesystem>

#include "shell/win32/utf16.h"

namespace lumaroc::shell::win32 {

std::optional<std::wstring> known_folder(REFKNOWNFOLDERID id) {
  PWSTR path = nullptr;
  std::optional<std::wstring> out;
  if (SUCCEEDED(SHGetKnownFolderPath(id, KF_FLAG_DEFAULT, nullptr, &path)) && path != nullptr) out = path;
  CoTaskMemFree(path);
  return out;
}

std::optional<std::filesystem::path> executable_path() {
  std::wstring buffer(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (n == 0) return std::nullopt;
    if (n < buffer.size()) return std::filesystem::path(buffer.substr(0, n));
    buffer.resize(buffer.size() * 2);  // truncated: try again with room
  }
}

std::optional<std::string> base_directory(std::string_view name, std::string_view identifier) {
  namespace fs = std::filesystem;
  auto folder = [](REFKNOWNFOLDERID id, std::wstring_view tail = {}) -> std::optional<std::string> {
    auto base = known_folder(id);
    if (!base) return std::nullopt;
    fs::path p(*base);
    if (!tail.empty()) p /= tail;
    return narrow(p.wstring());
  };
  const std::wstring id = widen(identifier);
  if (name == "home") return folder(FOLDERID_Profile);
  if (name == "config" || name == "data") return folder(FOLDERID_RoamingAppData);
  if (name == "localData" || name == "cache") return folder(FOLDERID_LocalAppData);
  if (name == "appConfig" || name == "appData") return folder(FOLDERID_RoamingAppData, id);
  if (name == "appLocalData" || name == "appCache") return folder(FOLDERID_LocalAppData, id);
  if (name == "appLog") return folder(FOLDERID_LocalAppData, (fs::path(id) / L"logs").wstring());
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
    return narrow(fs::path(std::wstring(buffer, n)).parent_path().wstring());
  }
  if (name == "resource" || name == "executable") {
    const auto executable = executable_path();
    if (!executable) return std::nullopt;
    return narrow(executable->parent_path().wstring());
  }
  return std::nullopt;
}

}  // namespace lumaroc::shell::win32
