# The Windows reader's backend: the WebView2 backend and the executable's
# resources. Included by host/src/shell/CMakeLists.txt on Windows in place
# of the GTK backend (after cmake/win32/webview2.cmake); defines
#   lumaroc_shell_win32              the backend library (make_backend())
#   lumaroc_win32_executable(T)      makes T a GUI-subsystem program with
#                                    the resources compiled in.
include("${CMAKE_CURRENT_LIST_DIR}/resources.cmake")
include("${CMAKE_CURRENT_LIST_DIR}/native.cmake")

set(_channel_cpp "${LUMAROC_GENERATED_DIR}/bridge_channel.cpp")
set(_win32_src "${PROJECT_SOURCE_DIR}/host/src/shell/win32")
add_custom_command(
  OUTPUT "${_channel_cpp}"
  COMMAND ${CMAKE_COMMAND} -DCHANNEL=${_win32_src}/bridge_channel.js -DOUTPUT=${_channel_cpp}
          -P ${_win32_src}/embed_channel.cmake
  DEPENDS "${_win32_src}/bridge_channel.js" "${_win32_src}/embed_channel.cmake"
  COMMENT "Embedding the WebView2 transport of the script bridge"
  VERBATIM)

# The backend without its entry point (make_backend), so that tests can
# drive it with an environment of their own.
add_library(lumaroc_shell_webview2 STATIC
  "${_win32_src}/backend.cpp"
  "${_channel_cpp}")
target_link_libraries(lumaroc_shell_webview2 PUBLIC lumaroc_shell_core lumaroc_shell_win32_native
                                                    lumaroc_platform lumaroc_webview2 shlwapi
                                             PRIVATE lumaroc_warnings)

add_library(lumaroc_shell_win32 STATIC "${_win32_src}/make_backend.cpp")
target_link_libraries(lumaroc_shell_win32 PUBLIC lumaroc_shell_webview2 PRIVATE lumaroc_shell_app lumaroc_warnings)

function(lumaroc_win32_executable target)
  lumaroc_win32_rc("${CMAKE_CURRENT_BINARY_DIR}/${target}_res" _rc)
  set_source_files_properties("${_rc}" PROPERTIES OBJECT_DEPENDS "${_rc_DEPENDS}")
  target_sources(${target} PRIVATE "${_rc}")
  # A GUI program with the usual main(): no console window, ever.
  set_target_properties(${target} PROPERTIES WIN32_EXECUTABLE ON)
  if(MSVC)
    # The manifest is the one of the resource script; the linker adds none.
    target_link_options(${target} PRIVATE /ENTRY:mainCRTStartup /MANIFEST:NO)
  else()
    # No MinGW DLL at run time: the C and C++ runtimes and winpthread are
    # linked in; release builds carry no symbol table. The PE header gets no
    # link time, so the same sources link to the same bytes.
    target_link_options(${target} PRIVATE -static -static-libgcc -static-libstdc++ $<$<CONFIG:Release>:-s>
                                          -Wl,--no-insert-timestamp)
  endif()
  # The WebView2 loader goes beside the executable.
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND "${CMAKE_COMMAND}" -E copy_if_different "${LUMAROC_WEBVIEW2_LOADER_DLL}" "$<TARGET_FILE_DIR:${target}>"
    VERBATIM)
endfunction()
