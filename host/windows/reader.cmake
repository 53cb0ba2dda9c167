# The Windows reader (MSVC, 64-bit): the WebView2 backend and the
# executable's resources. Included by host/src/CMakeLists.txt on Windows in
# place of the GTK backend; defines
#   lumaroc_shell_windows            the backend library (make_backend())
#   lumaroc_windows_executable(T)    makes T a GUI-subsystem program with
#                                    the resources compiled in.
#
# The WebView2 SDK is the NuGet package Microsoft.Web.WebView2, fetched
# into the build tree with the nuget client when the tree is configured;
# nothing of it is kept in the repository.
include("${CMAKE_CURRENT_LIST_DIR}/resources.cmake")
include("${CMAKE_CURRENT_LIST_DIR}/native.cmake")

set(LUMAROC_WEBVIEW2_VERSION "1.0.2903.40" CACHE STRING "Version of the WebView2 SDK package")
set(_packages "${CMAKE_BINARY_DIR}/packages")
set(_webview2 "${_packages}/Microsoft.Web.WebView2")
if(NOT EXISTS "${_webview2}/build/native/include/WebView2.h")
  find_program(LUMAROC_NUGET nuget REQUIRED)
  execute_process(
    COMMAND "${LUMAROC_NUGET}" install Microsoft.Web.WebView2 -Version ${LUMAROC_WEBVIEW2_VERSION}
            -ExcludeVersion -NonInteractive -OutputDirectory "${_packages}"
    RESULT_VARIABLE _nuget_result)
  if(NOT _nuget_result EQUAL 0 OR NOT EXISTS "${_webview2}/build/native/include/WebView2.h")
    message(FATAL_ERROR "Could not obtain the WebView2 SDK ${LUMAROC_WEBVIEW2_VERSION} with ${LUMAROC_NUGET}")
  endif()
endif()
add_library(lumaroc_webview2 INTERFACE)
target_include_directories(lumaroc_webview2 INTERFACE "${_webview2}/build/native/include")
target_link_libraries(lumaroc_webview2 INTERFACE "${_webview2}/build/native/x64/WebView2LoaderStatic.lib" version)

set(_channel_cpp "${LUMAROC_GENERATED_DIR}/bridge_channel.cpp")
set(_windows_src "${PROJECT_SOURCE_DIR}/host/src/shell/windows")
add_custom_command(
  OUTPUT "${_channel_cpp}"
  COMMAND ${CMAKE_COMMAND} -DCHANNEL=${_windows_src}/bridge_channel.js -DOUTPUT=${_channel_cpp}
          -P ${_windows_src}/embed_channel.cmake
  DEPENDS "${_windows_src}/bridge_channel.js" "${_windows_src}/embed_channel.cmake"
  COMMENT "Embedding the WebView2 transport of the script bridge"
  VERBATIM)

add_library(lumaroc_shell_windows STATIC
  "${_windows_src}/backend.cpp"
  "${PROJECT_SOURCE_DIR}/host/src/platform/background_win32.cpp"
  "${_channel_cpp}")
target_link_libraries(lumaroc_shell_windows PUBLIC lumaroc_shell_core lumaroc_server lumaroc_shell_windows_native
                                                   lumaroc_platform lumaroc_webview2 shlwapi
                                            PRIVATE lumaroc_warnings)

function(lumaroc_windows_executable target)
  lumaroc_windows_rc("${CMAKE_CURRENT_BINARY_DIR}/${target}_res" _rc)
  set_source_files_properties("${_rc}" PROPERTIES OBJECT_DEPENDS "${_rc_DEPENDS}")
  target_sources(${target} PRIVATE "${_rc}")
  # A GUI program with the usual main(): no console window, ever.
  set_target_properties(${target} PROPERTIES WIN32_EXECUTABLE ON)
  if(MSVC)
    # The manifest is the one of the resource script; the linker adds none.
    target_link_options(${target} PRIVATE /ENTRY:mainCRTStartup /MANIFEST:NO)
  endif()
endfunction()
