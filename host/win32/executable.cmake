# The Windows reader's executable: lumaroc_win32_executable(T) makes T a
# GUI-subsystem program with the resources compiled in and the WebView2
# loader beside it (after cmake/win32/webview2.cmake).
include("${CMAKE_CURRENT_LIST_DIR}/resources.cmake")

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
