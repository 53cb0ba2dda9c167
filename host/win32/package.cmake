# cmake -P script: lays out the Windows package and zips it.
#   -DEXE= -DLOADER= -DOUT= (the zip) -DSTAGE= (a scratch folder)
#   -DNOTICES="name=file;name=file;..." licence notes of what is linked in
#   -DSOURCE_DIR= (the commit's time dates the files) -DPYTHON=
# The laid-out folder, STAGE/<zip name>, is also what the MSI installs.
include("${CMAKE_CURRENT_LIST_DIR}/../../cmake/source_date.cmake")
file(REMOVE_RECURSE "${STAGE}")
get_filename_component(_top "${OUT}" NAME_WLE)
set(_dir "${STAGE}/${_top}")
file(MAKE_DIRECTORY "${_dir}/licences")
file(COPY "${EXE}" "${LOADER}" DESTINATION "${_dir}")
foreach(_notice IN LISTS NOTICES)
  string(REPLACE "=" ";" _pair "${_notice}")
  list(GET _pair 0 _name)
  list(GET _pair 1 _file)
  if(NOT EXISTS "${_file}")
    message(FATAL_ERROR "licence note ${_name}: ${_file} is missing")
  endif()
  file(READ "${_file}" _text)
  file(APPEND "${_dir}/licences/${_name}.txt" "${_text}\n")
endforeach()

# Every file and folder dated by the commit: the zip and the MSI's cabinet
# store these times.
if(NOT PYTHON)
  message(FATAL_ERROR "the Windows package needs Python 3")
endif()
lumaroc_source_date_epoch(_epoch "${SOURCE_DIR}" 315532800)  # 1980-01-01 without a history
foreach(_step "date;${_dir}" "zip;${_dir};${OUT}")
  execute_process(COMMAND "${PYTHON}" "${CMAKE_CURRENT_LIST_DIR}/fix_package.py" ${_step} "${_epoch}"
                  RESULT_VARIABLE _result)
  if(NOT _result EQUAL 0)
    message(FATAL_ERROR "could not write ${OUT}")
  endif()
endforeach()
