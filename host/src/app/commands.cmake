# The host's command table and its dispatcher: the rows that the page's own
# command names reach. Included after the framework (shell_core.cmake) and
# the fullscreen controller (fullscreen.cmake), by the reader's tree and the
# fuzz tree; tests link it instead of compiling these files again.
add_library(lumaroc_commands STATIC
  ${CMAKE_CURRENT_LIST_DIR}/command_dispatcher.cpp
  ${CMAKE_CURRENT_LIST_DIR}/command_table.cpp)
target_link_libraries(lumaroc_commands PUBLIC lumaroc_shell_core lumaroc_fullscreen PRIVATE lumaroc_warnings)
