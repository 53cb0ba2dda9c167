# The WebView2 backend's pure rules, which need no Windows: the private
# origin's address mapping and the fixed-runtime folder. Built on Linux too,
# where the suite checks them (tests/host/shell/win32/).
if(NOT TARGET lumaroc_shell_win32_rules)
  add_library(lumaroc_shell_win32_rules STATIC
    "${PROJECT_SOURCE_DIR}/host/src/shell/win32/address_map.cpp"
    "${PROJECT_SOURCE_DIR}/host/src/shell/win32/runtime_folder.cpp")
  target_include_directories(lumaroc_shell_win32_rules PUBLIC "${PROJECT_SOURCE_DIR}/host/src")
  target_link_libraries(lumaroc_shell_win32_rules PRIVATE lumaroc_warnings)
endif()
