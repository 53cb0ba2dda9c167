# The build-time tools (packer, grant resolver, icon converter) for a cross
# build: built for the build machine from this same tree, in a native
# sub-build below the cross build's tree, and imported under their usual
# target names so the rules that run them read the same in both builds.
include(ExternalProject)
set(_tools "${CMAKE_BINARY_DIR}/host-tools")
set(_tool_paths
  lumaroc-pack "${_tools}/packer/lumaroc-pack"
  lumaroc-resolve-grant "${_tools}/host/src/lumaroc-resolve-grant"
  lumaroc-icon-rgba "${_tools}/host/src/lumaroc-icon-rgba")
set(_byproducts "")
set(_names "")
while(_tool_paths)
  list(POP_FRONT _tool_paths _name _path)
  list(APPEND _names ${_name})
  list(APPEND _byproducts "${_path}")
  add_executable(${_name} IMPORTED GLOBAL)
  set_target_properties(${_name} PROPERTIES IMPORTED_LOCATION "${_path}")
endwhile()
ExternalProject_Add(lumaroc_host_tools
  SOURCE_DIR "${PROJECT_SOURCE_DIR}"
  BINARY_DIR "${_tools}"
  CMAKE_ARGS -DLUMAROC_TOOLS_ONLY=ON -DCMAKE_BUILD_TYPE=Release
  BUILD_COMMAND "${CMAKE_COMMAND}" --build "${_tools}" --target ${_names}
  INSTALL_COMMAND ""
  BUILD_ALWAYS ON
  BUILD_BYPRODUCTS ${_byproducts}
  USES_TERMINAL_BUILD ON)
