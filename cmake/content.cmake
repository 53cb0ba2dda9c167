# The content pipeline: the site stage fills public/ (the site generator, then
# the search indexer, when they exist) and touches a stamp; the packer turns
# public/ into the bundle data that the reader and the development server
# link. A site stage is the target lumaroc_site of site/, whose property
# LUMAROC_STAMP names its output stamp.

set(_bundle_cpp "${LUMAROC_GENERATED_DIR}/bundle_data.cpp")

# The packed files are constant arrays, whose every byte the compiler would
# also write into the debug information (as the constants' values): twice
# the bundle in the executable, and half the compile. Nothing in them needs
# a debugger.
function(lumaroc_bundle_without_debug_info target)
  if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    target_compile_options(${target} PRIVATE -g0)
  endif()
endfunction()
if(TARGET lumaroc_site)
  get_target_property(_bundle_depends lumaroc_site LUMAROC_STAMP)
elseif(NOT EXISTS "${LUMAROC_PUBLIC_DIR}")
  # No site stage and no site output: serve the small test site.
  message(STATUS "No site generator and no ${LUMAROC_PUBLIC_DIR}: bundling the test fixture site")
  set(LUMAROC_PUBLIC_DIR "${CMAKE_SOURCE_DIR}/tests/fixtures/bundle")
  file(GLOB_RECURSE _bundle_depends CONFIGURE_DEPENDS "${LUMAROC_PUBLIC_DIR}/*")
else()
  # No generator: pack whatever public/ holds (re-run cmake after changing it).
  file(GLOB_RECURSE _public_files CONFIGURE_DEPENDS "${LUMAROC_PUBLIC_DIR}/*")
  set(_bundle_depends ${_public_files})
endif()
if(NOT LUMAROC_FUZZ)
  add_custom_command(
    OUTPUT "${_bundle_cpp}"
    COMMAND lumaroc-pack --input "${LUMAROC_PUBLIC_DIR}" --output "${_bundle_cpp}" --function compiled_table
    DEPENDS lumaroc-pack ${_bundle_depends}
    COMMENT "Packing ${LUMAROC_PUBLIC_DIR} into the bundle"
    VERBATIM)
  # The pipeline up to the bundle source, without compiling it.
  add_custom_target(lumaroc_bundle_source DEPENDS "${_bundle_cpp}")
  add_library(lumaroc_bundle_data STATIC "${_bundle_cpp}")
  target_link_libraries(lumaroc_bundle_data PUBLIC lumaroc_bundle)
  lumaroc_bundle_without_debug_info(lumaroc_bundle_data)
  # Both targets name the packer's output; one order keeps it to one run.
  add_dependencies(lumaroc_bundle_data lumaroc_bundle_source)
endif()

# Packs a fixture directory into a library defining `const Table& FUNCTION()`.
function(lumaroc_pack_fixture target dir function)
  file(GLOB_RECURSE _files CONFIGURE_DEPENDS "${dir}/*")
  set(_out "${LUMAROC_GENERATED_DIR}/${target}.cpp")
  add_custom_command(
    OUTPUT "${_out}"
    COMMAND lumaroc-pack --input "${dir}" --output "${_out}" --function ${function}
    DEPENDS lumaroc-pack ${_files}
    COMMENT "Packing fixture ${dir}"
    VERBATIM)
  add_library(${target} STATIC "${_out}")
  target_link_libraries(${target} PUBLIC lumaroc_bundle)
  lumaroc_bundle_without_debug_info(${target})
endfunction()
