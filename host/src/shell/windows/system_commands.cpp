// Window and path built-ins over user32 and the shell's known folders.
#include "shell/windows/system_commands.h"

#include <shlobj.h>

#include <cmath>
#include <filesystem>
#include <map>

#include "shell/command_args.h"
#include "shell/windows/text.h"

namespace lumaroc::shell::windows {
namespace {

using nlohmann::json;

// Answers window commands as JSON and resolves named base directories to UTF-8 paths.
// window_command first reads the window's styles and rectangles, then compares the command name
// with one case after another: queries return their value, changes return JSON null, and a bad
// argument or unknown name returns an Error. Fullscreen state lives in the record that
// WindowTarget points to, because the style saved on entering must last until leaving.
// base_directory takes the user's folders from known_folder and asks the system directly for the
// temp and program directories.
json size_json(LONG width, LONG height) { return json{{"width", width}, {"height", height}}; }
json position_json(LONG x, LONG y) { return json{{"x", x}, {"y", y}}; }

json monitor_json(HMONITOR monitor) {
  MONITORINFOEXW info{};
  info.cbSize = sizeof info;
  // A null handle is an ordinary case, since monitor_from_point gets one for a point outside the
  // monitors; the caller then receives JSON null.
  if (monitor == nullptr || !GetMonitorInfoW(monitor, &info)) return json(nullptr);
  UINT dpi = GetDpiForSystem();
  const RECT& m = info.rcMonitor;
  const RECT& w = info.rcWork;
  // The outer size and position cover the whole monitor, while workArea leaves out docked bars: on
  // a 1920 by 1080 screen with a 48 pixel taskbar at the bottom its height is 1032.
  return json{{"name", narrow(info.szDevice)},
              {"size", size_json(m.right - m.left, m.bottom - m.top)},
              {"position", position_json(m.left, m.top)},
              {"workArea", {{"size", size_json(w.right - w.left, w.bottom - w.top)}, {"position", position_json(w.left, w.top)}}},
              {"scaleFactor", dpi / 96.0}};
}

BOOL CALLBACK collect_monitor(HMONITOR monitor, HDC, LPRECT, LPARAM list) {
  // The LPARAM carries the address of the caller's JSON array, which outlives the enumeration.
  reinterpret_cast<json*>(list)->push_back(monitor_json(monitor));
  return TRUE;
}

bool apps_use_dark_theme() {
  // Preset to light, because a failed read leaves it untouched and the theme must still have an
  // answer.
  DWORD light = 1;
  DWORD size = sizeof light;
  RegGetValueW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize",
               L"AppsUseLightTheme", RRF_RT_REG_DWORD, nullptr, &light, &size);
  return light == 0;
}

// The framework's fullscreen: the frame removed and the window over its
// monitor, with style and placement restored on the way back.
void set_fullscreen(HWND hwnd, FullscreenRecord& record, bool on) {
  // A repeated request must not reach the saving branch, where the already stripped style would
  // replace the one to restore.
  if (on == record.on) return;
  if (on) {
    record.style = GetWindowLongPtrW(hwnd, GWL_STYLE);
    record.ex_style = GetWindowLongPtrW(hwnd, GWL_EXSTYLE);
    record.placement.length = sizeof record.placement;
    // Saved along with the styles because it holds the normal rectangle and the maximized state,
    // so a window that was maximized comes back maximized.
    GetWindowPlacement(hwnd, &record.placement);
    MONITORINFO info{};
    info.cbSize = sizeof info;
    GetMonitorInfoW(MonitorFromWindow(hwnd, MONITOR_DEFAULTTONEAREST), &info);
    SetWindowLongPtrW(hwnd, GWL_STYLE, record.style & ~static_cast<LONG_PTR>(WS_CAPTION | WS_THICKFRAME));
    SetWindowLongPtrW(hwnd, GWL_EXSTYLE, record.ex_style & ~static_cast<LONG_PTR>(WS_EX_WINDOWEDGE));
    const RECT& m = info.rcMonitor;
    SetWindowPos(hwnd, HWND_TOP, m.left, m.top, m.right - m.left, m.bottom - m.top, SWP_FRAMECHANGED | SWP_NOACTIVATE);
  } else {
    // The styles return before the placement, so the window has its frame again when its old
    // rectangle is applied.
    SetWindowLongPtrW(hwnd, GWL_STYLE, record.style);
    SetWindowLongPtrW(hwnd, GWL_EXSTYLE, record.ex_style);
    SetWindowPlacement(hwnd, &record.placement);
    // Only tells the window that its frame changed; the flags make it ignore the zero position and
    // size.
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
  }
  record.on = on;
}

}  // namespace

CommandResult window_command(WindowTarget& t, const std::vector<std::string>& labels, std::string_view command,
                             const json& args) {
  HWND hwnd = t.hwnd;
  // Read before any command runs, so the cases below see the window as it was when the call began.
  const LONG_PTR style = GetWindowLongPtrW(hwnd, GWL_STYLE);
  const LONG_PTR ex = GetWindowLongPtrW(hwnd, GWL_EXSTYLE);
  RECT outer{}, client{};
  GetWindowRect(hwnd, &outer);
  GetClientRect(hwnd, &client);
  POINT origin{0, 0};
  // Turns the client area's corner into screen coordinates, which inner_position reports; client
  // itself is relative to that corner and gives only a size.
  ClientToScreen(hwnd, &origin);

  if (command == "get_all_windows") return json(labels);
  if (command == "scale_factor") return json(GetDpiForWindow(hwnd) / 96.0);
  if (command == "title") {
    std::wstring title(static_cast<std::size_t>(GetWindowTextLengthW(hwnd)) + 1, L'\0');
    // Drops the terminator's slot and whatever was not filled, as the return value counts copied
    // units only.
    title.resize(static_cast<std::size_t>(GetWindowTextW(hwnd, title.data(), static_cast<int>(title.size()))));
    return json(narrow(title));
  }
  if (command == "theme") return json(apps_use_dark_theme() ? "dark" : "light");
  if (command == "inner_size") return size_json(client.right, client.bottom);
  if (command == "outer_size") return size_json(outer.right - outer.left, outer.bottom - outer.top);
  if (command == "inner_position") return position_json(origin.x, origin.y);
  if (command == "outer_position") return position_json(outer.left, outer.top);
  // Without a record the window counts as not fullscreen, whatever it looks like.
  if (command == "is_fullscreen") return json(t.fullscreen != nullptr && t.fullscreen->on);
  if (command == "is_maximized") return json(IsZoomed(hwnd) != FALSE);
  if (command == "is_minimized") return json(IsIconic(hwnd) != FALSE);
  if (command == "is_always_on_top") return json((ex & WS_EX_TOPMOST) != 0);
  if (command == "is_focused") return json(GetForegroundWindow() == hwnd);
  // Both bits of WS_CAPTION must be set; a thin border alone has one of them.
  if (command == "is_decorated") return json((style & WS_CAPTION) == WS_CAPTION);
  if (command == "is_resizable") return json((style & WS_THICKFRAME) != 0);
  if (command == "is_maximizable") return json((style & WS_MAXIMIZEBOX) != 0);
  if (command == "is_minimizable") return json((style & WS_MINIMIZEBOX) != 0);
  // A window without a config counts as closable.
  if (command == "is_closable") return json(t.config == nullptr || t.config->closable);
  if (command == "is_visible") return json(IsWindowVisible(hwnd) != FALSE);
  if (command == "is_enabled") return json(IsWindowEnabled(hwnd) != FALSE);
  if (command == "current_monitor") return monitor_json(MonitorFromWindow(hwnd, MONITOR_DEFAULTTONEAREST));
  if (command == "primary_monitor") return monitor_json(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY));
  if (command == "available_monitors") {
    json list = json::array();
    EnumDisplayMonitors(nullptr, nullptr, &collect_monitor, reinterpret_cast<LPARAM>(&list));
    return list;
  }
  if (command == "monitor_from_point") {
    auto x = number_arg(args, command, "x");
    if (!x) return Error{x.error()};
    auto y = number_arg(args, command, "y");
    if (!y) return Error{y.error()};
    // The casts drop the fraction toward zero, so 10.9 becomes 10 and -0.5 becomes 0.
    const POINT p{static_cast<LONG>(x.value()), static_cast<LONG>(y.value())};
    return monitor_json(MonitorFromPoint(p, MONITOR_DEFAULTTONULL));
  }
  if (command == "cursor_position") {
    POINT p{};
    GetCursorPos(&p);
    return position_json(p.x, p.y);
  }
  if (command == "internal_toggle_maximize") {
    // A window without a maximize box is left alone, and the caller gets the same null answer as
    // after a change.
    if ((style & WS_MAXIMIZEBOX) != 0) ShowWindow(hwnd, IsZoomed(hwnd) ? SW_RESTORE : SW_MAXIMIZE);
    return json(nullptr);
  }
  if (command == "set_fullscreen" || command == "set_simple_fullscreen") {
    auto value = bool_arg(args, command, "value");
    if (!value) return Error{value.error()};
    // Both command names share this one record. Without it the request changes nothing and still
    // succeeds.
    if (t.fullscreen != nullptr) set_fullscreen(hwnd, *t.fullscreen, value.value());
    return json(nullptr);
  }
  if (command == "set_background_color") {
    // A missing color and an explicit null mean the same: the opaque white below.
    const json color = args.value("color", json(nullptr));
    Rgba rgba{255, 255, 255, 255};
    if (!color.is_null()) {
      auto parsed = color_value(color, command);
      // Returns before set_background is called, so a color that fails to parse leaves the old
      // background in place.
      if (!parsed) return Error{parsed.error()};
      rgba = parsed.value();
    }
    if (t.set_background) t.set_background(rgba);
    return json(nullptr);
  }
  return Error{"plugin:window|" + std::string(command) + " is not supported by this reader"};
}

std::optional<std::wstring> known_folder(REFKNOWNFOLDERID id) {
  PWSTR path = nullptr;
  std::optional<std::wstring> out;
  // The assignment copies the text into out, so the result does not depend on the buffer freed
  // next.
  if (SUCCEEDED(SHGetKnownFolderPath(id, KF_FLAG_DEFAULT, nullptr, &path)) && path != nullptr) out = path;
  // Runs after a failure too, as the shell asks for it either way; a null pointer is accepted.
  CoTaskMemFree(path);
  return out;
}

std::optional<std::string> base_directory(std::string_view name, std::string_view identifier) {
  namespace fs = std::filesystem;
  // Looks up the folder and appends tail when there is one; a folder the system cannot give ends
  // as nullopt, not as a bare tail.
  auto folder = [](REFKNOWNFOLDERID id, std::wstring_view tail = {}) -> std::optional<std::string> {
    auto base = known_folder(id);
    if (!base) return std::nullopt;
    fs::path p(*base);
    // Appending an empty path would add a trailing separator, so the plain folders skip this step.
    if (!tail.empty()) p /= tail;
    return narrow(p.wstring());
  };
  const std::wstring id = widen(identifier);
  if (name == "home") return folder(FOLDERID_Profile);
  if (name == "config" || name == "data") return folder(FOLDERID_RoamingAppData);
  if (name == "localData" || name == "cache") return folder(FOLDERID_LocalAppData);
  if (name == "appConfig" || name == "appData") return folder(FOLDERID_RoamingAppData, id);
  if (name == "appLocalData" || name == "appCache") return folder(FOLDERID_LocalAppData, id);
  // For the identifier "demo" this gives the local app data folder followed by demo\logs.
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
    wchar_t buffer[MAX_PATH];
    const DWORD n = GetModuleFileNameW(nullptr, buffer, MAX_PATH);
    // A result equal to the buffer size means the path was cut off, and a shortened path would
    // name the wrong directory.
    if (n == 0 || n == MAX_PATH) return std::nullopt;
    // Here parent_path removes the program's file name, leaving the directory it runs from.
    return narrow(fs::path(std::wstring(buffer, n)).parent_path().wstring());
  }
  return std::nullopt;
}

}  // namespace lumaroc::shell::windows
