# Finishes a generated site for the bundle: copies the math library (the
# typesetter, its chemistry, copy and auto-render extensions, its style sheet
# and fonts) out of node_modules, then builds the full-text search index over
# the pages with the indexer from node_modules, driven by index.mjs beside
# this script (which hands it the pages with their Chinese text cut).
#
#   cmake -DPUBLIC_DIR=<site output> -DSOURCE_DIR=<repository> -P stage.cmake
#
# (the site stage's post-step form; -DNODE_MODULES=<dir> overrides the
# repository's node_modules, and -DPUBLIC=<dir> may stand for PUBLIC_DIR).
#
# Stops the build with a message that says what to do when either package is
# missing, has another version, or the indexer fails.

cmake_minimum_required(VERSION 3.25)

set(KATEX_VERSION "0.17.0")
set(PAGEFIND_VERSION "1.5.2")

if(NOT DEFINED PUBLIC AND DEFINED PUBLIC_DIR)
  set(PUBLIC "${PUBLIC_DIR}")
endif()
if(NOT DEFINED NODE_MODULES AND DEFINED SOURCE_DIR)
  set(NODE_MODULES "${SOURCE_DIR}/node_modules")
endif()
foreach(_var PUBLIC NODE_MODULES)
  if(NOT DEFINED ${_var} OR "${${_var}}" STREQUAL "")
    message(FATAL_ERROR "search stage: -DPUBLIC_DIR=... and -DSOURCE_DIR=... (or -DNODE_MODULES=...) are required")
  endif()
  get_filename_component(${_var} "${${_var}}" ABSOLUTE)
endforeach()
if(NOT IS_DIRECTORY "${PUBLIC}")
  message(FATAL_ERROR "search stage: the site output ${PUBLIC} does not exist; the generator must run first")
endif()
set(_setup_hint "run ./scripts/setup.sh (npm ci) to install the packages pinned in package-lock.json")

# Reads "version" from a package's package.json; fails when the package is absent.
function(package_version package out_var)
  set(_manifest "${NODE_MODULES}/${package}/package.json")
  if(NOT EXISTS "${_manifest}")
    message(FATAL_ERROR "search stage: the npm package ${package} is missing from ${NODE_MODULES}: ${_setup_hint}")
  endif()
  file(READ "${_manifest}" _json)
  string(JSON _version ERROR_VARIABLE _err GET "${_json}" version)
  if(_err)
    message(FATAL_ERROR "search stage: cannot read the version of ${package} from ${_manifest}: ${_err}")
  endif()
  set(${out_var} "${_version}" PARENT_SCOPE)
endfunction()

function(require_version package wanted)
  package_version(${package} _have)
  if(NOT _have STREQUAL wanted)
    message(FATAL_ERROR "search stage: ${package} ${_have} is installed, the site needs ${wanted}: ${_setup_hint}")
  endif()
endfunction()

# --- math library ----------------------------------------------------------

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
    message(FATAL_ERROR "search stage: ${_dist}/${_from} is missing: ${_setup_hint}")
  endif()
  file(COPY_FILE "${_dist}/${_from}" "${PUBLIC}/${_to}" ONLY_IF_DIFFERENT)
endforeach()
file(GLOB _fonts "${_dist}/fonts/KaTeX_*.woff2" "${_dist}/fonts/KaTeX_*.woff" "${_dist}/fonts/KaTeX_*.ttf")
list(LENGTH _fonts _font_count)
if(NOT _font_count EQUAL 60)
  message(FATAL_ERROR "search stage: expected the 60 math font files in ${_dist}/fonts, found ${_font_count}: ${_setup_hint}")
endif()
foreach(_font IN LISTS _fonts)
  get_filename_component(_name "${_font}" NAME)
  file(COPY_FILE "${_font}" "${PUBLIC}/katex/fonts/${_name}")
endforeach()

# --- search index ----------------------------------------------------------

require_version(pagefind "${PAGEFIND_VERSION}")
set(_indexer "${NODE_MODULES}/pagefind/lib/index.js")
if(NOT EXISTS "${_indexer}")
  message(FATAL_ERROR "search stage: the search indexer ${_indexer} is missing: ${_setup_hint}")
endif()
find_program(_node node)
if(NOT _node)
  message(FATAL_ERROR "search stage: node is not installed: ${_setup_hint}")
endif()

# A fresh index every time: the indexer names its files by content hash, so
# files of an earlier run would otherwise stay in the bundle.
file(REMOVE_RECURSE "${PUBLIC}/pagefind")
# The indexer keeps list pages out by their data-pagefind-ignore body, takes
# each page's language from html lang, the filters from the head metas and
# drops nav, footer, script and style text by itself; index.mjs only cuts the
# Chinese text and names the title.
execute_process(
  COMMAND "${_node}" "${CMAKE_CURRENT_LIST_DIR}/index.mjs" "${PUBLIC}" "${NODE_MODULES}"
  RESULT_VARIABLE _rc
  OUTPUT_VARIABLE _out
  ERROR_VARIABLE _out)
if(NOT _rc STREQUAL "0")
  message(FATAL_ERROR "search stage: the search indexer failed (${_rc}) on ${PUBLIC}:\n${_out}")
endif()

set(_entry "${PUBLIC}/pagefind/pagefind-entry.json")
if(NOT EXISTS "${_entry}")
  message(FATAL_ERROR "search stage: the search indexer wrote no ${_entry}:\n${_out}")
endif()
file(READ "${_entry}" _json)
string(JSON _version ERROR_VARIABLE _err GET "${_json}" version)
if(_err OR NOT _version STREQUAL PAGEFIND_VERSION)
  message(FATAL_ERROR "search stage: ${_entry} is not an index of version ${PAGEFIND_VERSION} (${_version}${_err})")
endif()
string(JSON _langs ERROR_VARIABLE _err GET "${_json}" languages)
string(JSON _pages ERROR_VARIABLE _err GET "${_json}" languages zh page_count)
if(_err OR _pages LESS 1)
  message(FATAL_ERROR "search stage: the search index holds no Simplified Chinese page: ${_langs}\n${_out}")
endif()

# The other widget variants and the highlighter load from no page.
file(GLOB _unused
  "${PUBLIC}/pagefind/pagefind-modular-ui.*"
  "${PUBLIC}/pagefind/pagefind-component-ui.*"
  "${PUBLIC}/pagefind/pagefind-highlight.js")
if(_unused)
  file(REMOVE ${_unused})
endif()

# --- one canonical order of the index (normalise_index.py) -----------------
# The indexer writes filter values and language lists in an order that
# changes between runs; sort them so the same pages give the same bytes.
# Debian's interpreter first: python3-cbor2 installs the module for it.
find_program(_python python3 PATHS /usr/bin NO_DEFAULT_PATH)
find_program(_python python3)
execute_process(
  COMMAND "${_python}" "${CMAKE_CURRENT_LIST_DIR}/normalise_index.py" "${PUBLIC}/pagefind"
  RESULT_VARIABLE _rc
  OUTPUT_VARIABLE _out
  ERROR_VARIABLE _out)
if(NOT _rc STREQUAL "0")
  message(FATAL_ERROR "search stage: normalising the search index failed (${_rc}):\n${_out}")
endif()
# --- end of the canonical order ----------------------------------------------

message(STATUS "search stage: math files copied, search index built (${_pages} Simplified Chinese pages)")
