# Warnings every target of ours builds with.
add_library(lumaroc_warnings INTERFACE)
target_compile_options(lumaroc_warnings INTERFACE -Wall -Wextra -Wpedantic -Wnon-virtual-dtor
                                                  $<$<CXX_COMPILER_ID:GNU>:-Wshadow=local>)
