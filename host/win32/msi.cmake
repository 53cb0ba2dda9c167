# cmake -P script: builds the Windows Installer package from the folder that
# package.cmake laid out, with wixl (msitools).
#   -DSTAGE= (the laid-out folder) -DVERSION= -DOUT= (the .msi)
#   -DWORK= (a scratch folder) -DWIXL= -DPYTHON=
#   -DSOURCE_DIR= (the commit's time dates the package)
# The same files give the same bytes: the product code follows the version,
# the package code the package's content, and the summary information's
# times the commit (wixl would write a random code and the current time).
include("${CMAKE_CURRENT_LIST_DIR}/../../cmake/source_date.cmake")
if(NOT WIXL)
  message(FATAL_ERROR "wixl is missing: install the Debian packages wixl and msitools")
endif()
set(_here "${CMAKE_CURRENT_LIST_DIR}")
set(_wxs_in "${_here}/lumaroc.wxs.in")
set(ICON "${_here}/../../icons/icon.ico")
get_filename_component(ICON "${ICON}" ABSOLUTE)

# Both codes are name-based UUIDs in the UpgradeCode's namespace.
file(READ "${_wxs_in}" _template)
if(NOT _template MATCHES "UpgradeCode=\"{([0-9A-F-]+)}\"")
  message(FATAL_ERROR "lumaroc.wxs.in names no UpgradeCode")
endif()
set(_namespace "${CMAKE_MATCH_1}")
string(UUID _product NAMESPACE "${_namespace}" NAME "ProductCode ${VERSION}" TYPE SHA1 UPPER)
set(PRODUCT_CODE "{${_product}}")

file(GLOB_RECURSE _files RELATIVE "${STAGE}" "${STAGE}/*")
list(SORT _files)
set(_content "${VERSION}\n${_template}")
foreach(_file IN LISTS _files)
  file(SHA256 "${STAGE}/${_file}" _sum)
  string(APPEND _content "${_file} ${_sum}\n")
endforeach()
file(SHA256 "${ICON}" _sum)
string(APPEND _content "icon ${_sum}\n")
string(UUID _package NAMESPACE "${_namespace}" NAME "${_content}" TYPE SHA1 UPPER)

# wixl finds its sources relative to the folder it runs in.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
file(RELATIVE_PATH STAGE "${WORK}" "${STAGE}")
file(RELATIVE_PATH ICON "${WORK}" "${ICON}")
configure_file("${_wxs_in}" "${WORK}/lumaroc.wxs" @ONLY)
set(_msi "${WORK}/lumaroc.msi")
execute_process(COMMAND "${WIXL}" --arch x64 -o "${_msi}" lumaroc.wxs WORKING_DIRECTORY "${WORK}"
                RESULT_VARIABLE _result)
if(NOT _result EQUAL 0)
  message(FATAL_ERROR "wixl could not build ${OUT}")
endif()
lumaroc_source_date_epoch(_epoch "${SOURCE_DIR}" 315532800)  # 1980-01-01 without a history
execute_process(COMMAND "${PYTHON}" "${_here}/fix_package.py" msi "${_msi}" "{${_package}}" "${_epoch}"
                RESULT_VARIABLE _result)
if(NOT _result EQUAL 0)
  message(FATAL_ERROR "could not fix the summary information of ${OUT}")
endif()
file(RENAME "${_msi}" "${OUT}")
