# Copies the math library (the typesetter, its chemistry, copy and
# auto-render extensions, its style sheet and fonts) out of node_modules into
# a generated site.
#
#   cmake -DPUBLIC_DIR=<site output> -DSOURCE_DIR=<repository> -P stage.cmake
#
# (the site stage's post-step form; see ../npm_packages.cmake for the other
# arguments). Stops the build with a message that says what to do when the
# package is missing or has another version.

cmake_minimum_required(VERSION 3.25)

set(STEP "math stage")
set(KATEX_VERSION "0.17.0")
include("${CMAKE_CURRENT_LIST_DIR}/../npm_packages.cmake")

require_version(katex "${KATEX_VERSION}")
set(_dist "${NODE_MODULES}/katex/dist")
# Source in the package -> name in the site.
set(_math_scripts
  "katex.min.js=js/katex.min.js"
  "contrib/mhchem.min.js=js/katex-mhchem.min.js"
  "contrib/copy-tex.min.js=js/katex-copy-tex.min.js"
  "contrib/auto-render.min.js=js/katex-auto-render.min.js"
  "katex.min.css=katex/katex.min.css")
file(REMOVE_RECURSE "${PUBLIC}/katex")
file(MAKE_DIRECTORY "${PUBLIC}/js" "${PUBLIC}/katex/fonts")
foreach(_pair IN LISTS _math_scripts)
  string(REPLACE "=" ";" _pair "${_pair}")
  list(GET _pair 0 _from)
  list(GET _pair 1 _to)
  if(NOT EXISTS "${_dist}/${_from}")
    message(FATAL_ERROR "${STEP}: ${_dist}/${_from} is missing: ${_setup_hint}")
  endif()
  file(COPY_FILE "${_dist}/${_from}" "${PUBLIC}/${_to}" ONLY_IF_DIFFERENT)
endforeach()
file(GLOB _fonts "${_dist}/fonts/KaTeX_*.woff2" "${_dist}/fonts/KaTeX_*.woff" "${_dist}/fonts/KaTeX_*.ttf")
list(LENGTH _fonts _font_count)
if(NOT _font_count EQUAL 60)
  message(FATAL_ERROR "${STEP}: expected the 60 math font files in ${_dist}/fonts, found ${_font_count}: ${_setup_hint}")
endif()
foreach(_font IN LISTS _fonts)
  get_filename_component(_name "${_font}" NAME)
  file(COPY_FILE "${_font}" "${PUBLIC}/katex/fonts/${_name}")
endforeach()

message(STATUS "math stage: math files copied")
