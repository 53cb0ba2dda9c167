# The parts of the reader that need no window system: the framework without a
# backend (lumaroc_shell_core) and the application's resolved capability grant
# (lumaroc_grant). Included by host/src/CMakeLists.txt and by the fuzz tree,
# which has no GTK; paths are relative to this file.
set(_core "${CMAKE_CURRENT_LIST_DIR}")
find_package(nlohmann_json REQUIRED)
find_package(Threads REQUIRED)

# --- build-time tool (a cross build imports it from its native sub-build) ----
if(NOT TARGET lumaroc-resolve-grant)
  add_executable(lumaroc-resolve-grant "${PROJECT_SOURCE_DIR}/host/build-tools/resolve_grant.cpp"
                                       "${_core}/shell/acl/acl.cpp")
  target_include_directories(lumaroc-resolve-grant PRIVATE "${_core}")
  target_link_libraries(lumaroc-resolve-grant PRIVATE nlohmann_json::nlohmann_json lumaroc_warnings)
endif()

set(_grant_cpp "${LUMAROC_GENERATED_DIR}/resolved_grant.cpp")
add_custom_command(
  OUTPUT "${_grant_cpp}"
  COMMAND lumaroc-resolve-grant "${_core}/shell/acl/catalogue.json" "${_core}/app/capability_grant.json"
          "${_grant_cpp}"
  DEPENDS lumaroc-resolve-grant "${_core}/shell/acl/catalogue.json" "${_core}/app/capability_grant.json"
  COMMENT "Resolving the capability grant"
  VERBATIM)

set(_scripts_cpp "${LUMAROC_GENERATED_DIR}/bridge_scripts.cpp")
add_custom_command(
  OUTPUT "${_scripts_cpp}"
  COMMAND ${CMAKE_COMMAND} -DSHELL_API=${_core}/shell/bridge/shell_api.js
          -DLOG_ADDON=${_core}/shell/bridge/log_addon.js -DOUTPUT=${_scripts_cpp}
          -P ${_core}/shell/bridge/embed_scripts.cmake
  DEPENDS "${_core}/shell/bridge/shell_api.js" "${_core}/shell/bridge/log_addon.js"
          "${_core}/shell/bridge/embed_scripts.cmake"
  COMMENT "Embedding the script bridge's page scripts"
  VERBATIM)

# --- the framework, without a backend ----------------------------------------
add_library(lumaroc_shell_core STATIC
  "${_core}/shell/acl/acl.cpp"
  "${_core}/shell/backend_core.cpp"
  "${_core}/shell/bridge/message.cpp"
  "${_core}/shell/bridge/placeholder.cpp"
  "${_core}/shell/bridge/token.cpp"
  "${_core}/shell/builtins.cpp"
  "${_core}/shell/command_args.cpp"
  "${_core}/shell/event_hub.cpp"
  "${_core}/shell/invoke.cpp"
  "${_core}/shell/route.cpp"
  "${_core}/shell/window_commands.cpp"
  "${_core}/shell/window_context.cpp"
  "${_core}/shell/worker_pool.cpp"
  "${_scripts_cpp}")
target_include_directories(lumaroc_shell_core PUBLIC "${_core}")
target_link_libraries(lumaroc_shell_core PUBLIC nlohmann_json::nlohmann_json Threads::Threads
                                         PRIVATE lumaroc_warnings)

# The resolved capability grant of this application.
add_library(lumaroc_grant STATIC "${_grant_cpp}")
target_link_libraries(lumaroc_grant PUBLIC lumaroc_shell_core)
