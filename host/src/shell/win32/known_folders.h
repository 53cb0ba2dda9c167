// The user's known folders on Windows, the executable's own path, and the
// system folders of the path built-ins over them.
#pragma once

#include <windows.h>
#include <shlobj.h>

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace lumaroc::shell::win32 {

// A known folder's path (SHGetKnownFolderPath), if the system has it.
std::optional<std::wstring> known_folder(REFKNOWNFOLDERID id);

// This executable's full path, however long; nullopt when the system
// cannot tell.
std::optional<std::filesystem::path> executable_path();

// A system folder by its name ("home", "config", ...; see
// BackendCore::BackendPrimitives::system_folder) with the folders `below`
// it appended, as UTF-8.
std::optional<std::string> system_folder(std::string_view name, std::span<const std::string> below);

}  // namespace lumaroc::shell::win32
