# The executable's resources, for the Windows build (which compiles
# lumaroc.rc into the executable) and for the resource test on Linux (which
# compiles it into a .res file with windres).
#
# lumaroc_win32_rc(<out_dir> <rc_var>) writes <out_dir>/lumaroc.rc with
# the paths of the icon file and the manifest and the project's version
# filled in, and answers its path; <rc_var>_DEPENDS lists the files it reads.
# Callable from any directory: the function finds its files beside itself.

function(lumaroc_win32_rc out_dir rc_var)
  set(_here "${CMAKE_CURRENT_FUNCTION_LIST_DIR}")
  set(LUMAROC_ICON_ICO "${PROJECT_SOURCE_DIR}/icons/icon.ico")
  set(LUMAROC_MANIFEST "${_here}/lumaroc.manifest")
  configure_file("${_here}/lumaroc.rc.in" "${out_dir}/lumaroc.rc" @ONLY)
  set(${rc_var} "${out_dir}/lumaroc.rc" PARENT_SCOPE)
  set(${rc_var}_DEPENDS "${LUMAROC_ICON_ICO}" "${LUMAROC_MANIFEST}" PARENT_SCOPE)
endfunction()
