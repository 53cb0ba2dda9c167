# Warnings every target of ours builds with.
add_library(lumaroc_warnings INTERFACE)
target_compile_options(lumaroc_warnings INTERFACE -Wall -Wextra -Wpedantic -Wshadow=local
                                                  -Wnon-virtual-dtor)
