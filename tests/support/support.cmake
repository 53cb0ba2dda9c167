# What several test programs share: the fake host of the framework and the
# host's commands. Included by tests/CMakeLists.txt or, in the fuzz tree
# (which has no tests/ folder of its own), by tests/fuzz/: once per tree.
add_library(lumaroc_test_support STATIC "${CMAKE_CURRENT_LIST_DIR}/fake_host.cpp")
target_include_directories(lumaroc_test_support PUBLIC "${CMAKE_CURRENT_LIST_DIR}/..")
target_link_libraries(lumaroc_test_support PUBLIC lumaroc_shell_core PRIVATE lumaroc_warnings)
