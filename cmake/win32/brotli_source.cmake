# Brotli's decoder for the mingw-w64 build, compiled from the upstream
# source that the machine's Debian release ships (its source package,
# fetched with apt into the build tree by scripts/fetch-debian-source.sh;
# apt checks it against the archive's signed index). Defines
# lumaroc_brotlidec and LUMAROC_BROTLI_LICENSE.
set(_brotli "${CMAKE_BINARY_DIR}/_deps/brotli")
if(NOT EXISTS "${_brotli}/src/c/include/brotli/decode.h")
  message(STATUS "Fetching brotli's source package with apt")
  execute_process(COMMAND "${PROJECT_SOURCE_DIR}/scripts/fetch-debian-source.sh" brotli "${_brotli}"
                  RESULT_VARIABLE _brotli_result)
  if(NOT _brotli_result EQUAL 0 OR NOT EXISTS "${_brotli}/src/c/include/brotli/decode.h")
    message(FATAL_ERROR "Could not obtain brotli's source with apt (deb-src of the machine's Debian archives): see the lines above")
  endif()
endif()
file(GLOB _brotli_sources "${_brotli}/src/c/common/*.c" "${_brotli}/src/c/dec/*.c")
add_library(lumaroc_brotlidec STATIC ${_brotli_sources})
target_include_directories(lumaroc_brotlidec SYSTEM PUBLIC "${_brotli}/src/c/include")
set(LUMAROC_BROTLI_LICENSE "${_brotli}/src/LICENSE")
