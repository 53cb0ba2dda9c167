# toggle_fullscreen's call-to-answer time on a real window (run under Xvfb
# by bench/host/fullscreen.sh, so not named lumaroc-bench-*).
add_executable(fullscreen-roundtrip ${CMAKE_CURRENT_LIST_DIR}/fullscreen_roundtrip.cpp)
find_package(X11 REQUIRED)
target_link_libraries(fullscreen-roundtrip PRIVATE lumaroc_fullscreen X11::X11 lumaroc_warnings)

# Samples the screen through MIT-SHM during fullscreen switches
# (bench/host/fullscreen_frames.sh).
find_package(X11 REQUIRED)
add_executable(frame-sampler ${CMAKE_CURRENT_LIST_DIR}/frame_sampler.cpp)
target_link_libraries(frame-sampler PRIVATE X11::X11 X11::Xext lumaroc_warnings)
