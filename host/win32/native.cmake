# The Win32 half of the WebView2 backend, which needs no WebView2: windows,
# the native side of the window built-ins, the UI queue, texts, and the pure rules of the
# private origin and the runtime folder.
include("${CMAKE_CURRENT_LIST_DIR}/rules.cmake")
set(_lumaroc_src "${PROJECT_SOURCE_DIR}/host/src")
add_library(lumaroc_shell_win32_native STATIC
  "${_lumaroc_src}/shell/win32/known_folders.cpp"
  "${_lumaroc_src}/shell/win32/native_window.cpp"
  "${_lumaroc_src}/shell/win32/text.cpp"
  "${_lumaroc_src}/shell/win32/ui_queue.cpp"
  "${_lumaroc_src}/shell/win32/win32_window.cpp")
target_include_directories(lumaroc_shell_win32_native PUBLIC "${_lumaroc_src}")
target_compile_definitions(lumaroc_shell_win32_native PUBLIC UNICODE _UNICODE WINVER=0x0A00 _WIN32_WINNT=0x0A00
                                                             NOMINMAX)
target_link_libraries(lumaroc_shell_win32_native PUBLIC lumaroc_shell_core lumaroc_shell_win32_rules user32 gdi32 shell32 ole32
                                                        advapi32 uuid PRIVATE lumaroc_warnings)
