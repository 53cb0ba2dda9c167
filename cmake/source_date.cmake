# lumaroc_source_date_epoch(<var> <source dir> [<fallback>]): the time stamp
# packages give their files, in seconds since 1970: SOURCE_DATE_EPOCH when
# set, else the time of the checked-out commit, else <fallback> (empty when
# none is given), so that the same commit gives the same bytes. Used by the
# Debian package (through cpack) and the Windows packages.
function(lumaroc_source_date_epoch var source_dir)
  set(_epoch "$ENV{SOURCE_DATE_EPOCH}")
  if(NOT _epoch MATCHES "^[0-9]+$")
    execute_process(COMMAND git -C "${source_dir}" log -1 --format=%ct
                    OUTPUT_VARIABLE _epoch OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE _rc ERROR_QUIET)
    if(NOT _rc EQUAL 0 OR NOT _epoch MATCHES "^[0-9]+$")
      set(_epoch "${ARGV2}")
    endif()
  endif()
  set(${var} "${_epoch}" PARENT_SCOPE)
endfunction()
