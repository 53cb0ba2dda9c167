# The development server's reading of request targets, without the HTTP
# library: the server links it (tools/serve/), and so does the fuzz tree
# (tests/fuzz/), which has no server; each tree includes this once.
add_library(lumaroc_serve_target STATIC "${CMAKE_CURRENT_LIST_DIR}/request_target.cpp")
target_include_directories(lumaroc_serve_target PUBLIC "${CMAKE_CURRENT_LIST_DIR}")
target_link_libraries(lumaroc_serve_target PUBLIC lumaroc_server PRIVATE lumaroc_warnings)
