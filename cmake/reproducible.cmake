# The same sources give the same bytes wherever they are checked out: file
# names in debug information, __FILE__ and assertion texts are written
# relative to the source tree ("./...") and the build tree ("build/..."),
# never as absolute paths. The build tree's map comes last so it wins when
# the build tree lies inside the source tree.
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  add_compile_options("-ffile-prefix-map=${CMAKE_SOURCE_DIR}=." "-ffile-prefix-map=${CMAKE_BINARY_DIR}=build")
endif()
