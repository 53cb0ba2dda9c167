# What the site stage's finishing steps (math/stage.cmake, search/stage.cmake)
# share: their arguments and the pinned npm packages they take from the
# repository's node_modules. The including script sets STEP, the name its
# messages start with.
#
#   cmake -DPUBLIC_DIR=<site output> -DSOURCE_DIR=<repository> -P <step>.cmake
#
# (-DNODE_MODULES=<dir> overrides the repository's node_modules, and
# -DPUBLIC=<dir> may stand for PUBLIC_DIR).

cmake_minimum_required(VERSION 3.25)

if(NOT DEFINED PUBLIC AND DEFINED PUBLIC_DIR)
  set(PUBLIC "${PUBLIC_DIR}")
endif()
if(NOT DEFINED NODE_MODULES AND DEFINED SOURCE_DIR)
  set(NODE_MODULES "${SOURCE_DIR}/node_modules")
endif()
foreach(_var PUBLIC NODE_MODULES)
  if(NOT DEFINED ${_var} OR "${${_var}}" STREQUAL "")
    message(FATAL_ERROR "${STEP}: -DPUBLIC_DIR=... and -DSOURCE_DIR=... (or -DNODE_MODULES=...) are required")
  endif()
  get_filename_component(${_var} "${${_var}}" ABSOLUTE)
endforeach()
if(NOT IS_DIRECTORY "${PUBLIC}")
  message(FATAL_ERROR "${STEP}: the site output ${PUBLIC} does not exist; the generator must run first")
endif()
set(_setup_hint "run ./scripts/setup.sh (npm ci) to install the packages pinned in package-lock.json")

# Reads "version" from a package's package.json; fails when the package is absent.
function(package_version package out_var)
  set(_manifest "${NODE_MODULES}/${package}/package.json")
  if(NOT EXISTS "${_manifest}")
    message(FATAL_ERROR "${STEP}: the npm package ${package} is missing from ${NODE_MODULES}: ${_setup_hint}")
  endif()
  file(READ "${_manifest}" _json)
  string(JSON _version ERROR_VARIABLE _err GET "${_json}" version)
  if(_err)
    message(FATAL_ERROR "${STEP}: cannot read the version of ${package} from ${_manifest}: ${_err}")
  endif()
  set(${out_var} "${_version}" PARENT_SCOPE)
endfunction()

function(require_version package wanted)
  package_version(${package} _have)
  if(NOT _have STREQUAL wanted)
    message(FATAL_ERROR "${STEP}: ${package} ${_have} is installed, the site needs ${wanted}: ${_setup_hint}")
  endif()
endfunction()
