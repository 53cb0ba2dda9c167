# The fullscreen controller, the background prewarm and the colour parser,
# written against the window-call layer (lumaroc_platform). The shell's
# library (its argument reader) is linked in by host/src/CMakeLists.txt.
find_package(nlohmann_json REQUIRED)
add_library(lumaroc_fullscreen STATIC
  ${CMAKE_CURRENT_LIST_DIR}/prewarm_color.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fullscreen.cpp
  ${CMAKE_CURRENT_LIST_DIR}/prewarm.cpp
  ${CMAKE_CURRENT_LIST_DIR}/prewarm_command.cpp)
target_include_directories(lumaroc_fullscreen PUBLIC ${CMAKE_CURRENT_LIST_DIR}/..)
target_link_libraries(lumaroc_fullscreen PUBLIC lumaroc_platform lumaroc_text nlohmann_json::nlohmann_json
                                         PRIVATE lumaroc_warnings)
