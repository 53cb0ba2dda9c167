# nlohmann/json for the mingw-w64 build: header-only, so the build
# machine's copy serves, through a folder that holds nothing else (the
# machine's /usr/include must not reach the cross compiler).
find_path(LUMAROC_NLOHMANN_INCLUDE nlohmann/json.hpp PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set(_shim "${CMAKE_BINARY_DIR}/shim")
file(MAKE_DIRECTORY "${_shim}/include")
if(NOT EXISTS "${_shim}/include/nlohmann")
  file(CREATE_LINK "${LUMAROC_NLOHMANN_INCLUDE}/nlohmann" "${_shim}/include/nlohmann" SYMBOLIC)
endif()
file(WRITE "${_shim}/nlohmann_jsonConfig.cmake"
"if(NOT TARGET nlohmann_json::nlohmann_json)
  add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
  set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES \"${_shim}/include\")
endif()
")
set(nlohmann_json_DIR "${_shim}" CACHE PATH "" FORCE)
