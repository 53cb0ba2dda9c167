# Builds the full-text search index over a generated site's pages with the
# indexer from node_modules, driven by index.mjs beside this script (which
# hands it the pages with their Chinese text cut), and puts the index in
# one canonical order (normalise_index.py).
#
#   cmake -DPUBLIC_DIR=<site output> -DSOURCE_DIR=<repository> -P stage.cmake
#
# (the site stage's post-step form; see ../npm_packages.cmake for the other
# arguments). Stops the build with a message that says what to do when the
# package is missing, has another version, or the indexer fails.

cmake_minimum_required(VERSION 3.25)

set(STEP "search stage")
set(PAGEFIND_VERSION "1.5.2")
include("${CMAKE_CURRENT_LIST_DIR}/../npm_packages.cmake")

require_version(pagefind "${PAGEFIND_VERSION}")
set(_indexer "${NODE_MODULES}/pagefind/lib/index.js")
if(NOT EXISTS "${_indexer}")
  message(FATAL_ERROR "${STEP}: the search indexer ${_indexer} is missing: ${_setup_hint}")
endif()
find_program(_node node)
if(NOT _node)
  message(FATAL_ERROR "${STEP}: node is not installed: ${_setup_hint}")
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
  message(FATAL_ERROR "${STEP}: the search indexer failed (${_rc}) on ${PUBLIC}:\n${_out}")
endif()

set(_entry "${PUBLIC}/pagefind/pagefind-entry.json")
if(NOT EXISTS "${_entry}")
  message(FATAL_ERROR "${STEP}: the search indexer wrote no ${_entry}:\n${_out}")
endif()
file(READ "${_entry}" _json)
string(JSON _version ERROR_VARIABLE _err GET "${_json}" version)
if(_err OR NOT _version STREQUAL PAGEFIND_VERSION)
  message(FATAL_ERROR "${STEP}: ${_entry} is not an index of version ${PAGEFIND_VERSION} (${_version}${_err})")
endif()
string(JSON _langs ERROR_VARIABLE _err GET "${_json}" languages)
string(JSON _pages ERROR_VARIABLE _err GET "${_json}" languages zh page_count)
if(_err OR _pages LESS 1)
  message(FATAL_ERROR "${STEP}: the search index holds no Simplified Chinese page: ${_langs}\n${_out}")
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
  message(FATAL_ERROR "${STEP}: normalising the search index failed (${_rc}):\n${_out}")
endif()
# --- end of the canonical order ----------------------------------------------

message(STATUS "search stage: search index built (${_pages} Simplified Chinese pages)")
