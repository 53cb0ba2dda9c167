# What several test programs share: the fake host of the framework and the
# host's commands. Included by tests/CMakeLists.txt and by the fuzz tree.
if(NOT TARGET lumaroc_test_support)
  add_library(lumaroc_test_support STATIC "${CMAKE_CURRENT_LIST_DIR}/fake_host.cpp")
  target_include_directories(lumaroc_test_support PUBLIC "${CMAKE_CURRENT_LIST_DIR}/..")
  target_link_libraries(lumaroc_test_support PUBLIC lumaroc_shell_core PRIVATE lumaroc_warnings)
endif()
