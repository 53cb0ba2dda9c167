# Instrumented builds for the test suite (ASan+UBSan) and threaded code (TSan).
# Every finding stops the program, except the vptr check's: it is recoverable
# so that a suppression can apply to it (tests/support/ubsan.supp), and
# UBSAN_OPTIONS=halt_on_error=1 stops at every report that is not suppressed.
if(LUMAROC_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all
                      -fsanitize-recover=vptr)
  add_link_options(-fsanitize=address,undefined)
endif()
if(LUMAROC_TSAN)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()
