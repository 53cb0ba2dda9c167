# Warnings every target of ours builds with.
add_library(lumaroc_warnings INTERFACE)
if(MSVC)
  target_compile_options(lumaroc_warnings INTERFACE /W4 /utf-8)
else()
  target_compile_options(lumaroc_warnings INTERFACE -Wall -Wextra -Wpedantic -Wnon-virtual-dtor
                                                    $<$<CXX_COMPILER_ID:GNU>:-Wshadow=local>)
endif()
