# Puts a finished site in place of the published one, the site stage's last
# step before its stamp:
#
#   cmake -DFROM=<finished tree> -DTO=<public> -P publish.cmake
#
# Two renames, so TO is only ever a whole site, the previous one or this one.
# A run stopped between them leaves TO absent and the stamp old, and the next
# build runs the stage again; an earlier run's TO.old is cleared first.

cmake_minimum_required(VERSION 3.25)

foreach(_var FROM TO)
  if(NOT DEFINED ${_var} OR "${${_var}}" STREQUAL "")
    message(FATAL_ERROR "publish: -DFROM=<finished tree> and -DTO=<site output> are required")
  endif()
endforeach()
if(NOT IS_DIRECTORY "${FROM}")
  message(FATAL_ERROR "publish: the finished site ${FROM} does not exist")
endif()

set(_old "${TO}.old")
file(REMOVE_RECURSE "${_old}")
if(EXISTS "${TO}" OR IS_SYMLINK "${TO}")
  file(RENAME "${TO}" "${_old}" RESULT _err)
  if(_err)
    message(FATAL_ERROR "publish: cannot move ${TO} aside: ${_err}")
  endif()
endif()
file(RENAME "${FROM}" "${TO}" RESULT _err)
if(_err)
  message(FATAL_ERROR "publish: cannot move ${FROM} to ${TO}: ${_err}")
endif()
file(REMOVE_RECURSE "${_old}")
