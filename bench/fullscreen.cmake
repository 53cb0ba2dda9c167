# toggle_fullscreen's call-to-answer time on a real window (run under Xvfb
# by bench/fullscreen.sh, so not named lumaroc-bench-*).
add_executable(fullscreen-roundtrip ${CMAKE_CURRENT_LIST_DIR}/fullscreen_roundtrip.cpp)
target_link_libraries(fullscreen-roundtrip PRIVATE lumaroc_fullscreen lumaroc_warnings)
