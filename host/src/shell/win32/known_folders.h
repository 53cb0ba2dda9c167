// The user's known folders on Windows, the executable's own path, and the
// named base directories of the path built-ins over them.
#pragma once

#include <windows.h>
#include <shlobj.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace lumaroc::shell::win32 {

// A known folder's path (SHGetKnownFolderPath), if the system has it.
std::optional<std::wstring> known_folder(REFKNOWNFOLDERID id);

// This executable's full path, however long; nullopt when the system
// cannot tell.
std::optional<std::filesystem::path> executable_path();

// A named base directory ("home", "appData", ...), as UTF-8.
std::optional<std::string> base_directory(std::string_view name, std::string_view identifier);

}  // namespace lumaroc::shell::win32
