# What `cmake --install` puts under the prefix for the desktop, and the
# Debian package that CPack makes of it (`cmake --build build --target
# package` writes build/lumaroc_<version>_amd64.deb):
#   bin/lumaroc
#   share/applications/com.lumaroc.dev.desktop
#   share/metainfo/com.lumaroc.dev.metainfo.xml
#   share/icons/hicolor/<N>x<N>/apps/com.lumaroc.dev.png, scalable/apps/com.lumaroc.dev.svg
#   share/man/man1/lumaroc.1.gz
#   share/doc/lumaroc/copyright, changelog.gz
# The icon name, the desktop entry's name and the window's class are the
# application identifier, so the running window shows the installed icon.

include(GNUInstallDirs)

set(_here "${CMAKE_CURRENT_LIST_DIR}")
set(_out "${CMAKE_BINARY_DIR}/packaging")
set(_id "com.lumaroc.dev")
file(MAKE_DIRECTORY "${_out}")

find_program(LUMAROC_RSVG_CONVERT rsvg-convert REQUIRED)
find_program(LUMAROC_GZIP gzip REQUIRED)

# Icons rendered from the mark's drawing; the two smallest sizes from the
# variant with the heavier midrib.
set(_generated)
foreach(_size 16 24 32 48 64 128 256)
  set(_svg "${PROJECT_SOURCE_DIR}/icons/mark.svg")
  if(_size LESS 32)
    set(_svg "${PROJECT_SOURCE_DIR}/icons/mark-small.svg")
  endif()
  set(_png "${_out}/icons/${_size}x${_size}/${_id}.png")
  add_custom_command(
    OUTPUT "${_png}"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${_out}/icons/${_size}x${_size}"
    COMMAND "${LUMAROC_RSVG_CONVERT}" --width ${_size} --height ${_size} --format png "${_svg}" --output "${_png}"
    DEPENDS "${_svg}"
    COMMENT "Rendering the ${_size}x${_size} icon"
    VERBATIM)
  list(APPEND _generated "${_png}")
  install(FILES "${_png}" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${_size}x${_size}/apps")
endforeach()
install(FILES "${PROJECT_SOURCE_DIR}/icons/mark.svg" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps"
        RENAME "${_id}.svg")

# Compressed without a name or time stamp in the gzip header.
foreach(_pair "lumaroc.1=lumaroc.1.gz" "changelog=changelog.gz")
  string(REPLACE "=" ";" _pair "${_pair}")
  list(GET _pair 0 _from)
  list(GET _pair 1 _to)
  add_custom_command(
    OUTPUT "${_out}/${_to}"
    COMMAND "${LUMAROC_GZIP}" -9 -n -c "${_here}/${_from}" > "${_out}/${_to}"
    DEPENDS "${_here}/${_from}"
    COMMENT "Compressing ${_from}"
    VERBATIM)
  list(APPEND _generated "${_out}/${_to}")
endforeach()
add_custom_target(lumaroc_desktop_files ALL DEPENDS ${_generated})

install(TARGETS lumaroc RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
install(FILES "${_here}/${_id}.desktop" DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(FILES "${_here}/${_id}.metainfo.xml" DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")
install(FILES "${_out}/lumaroc.1.gz" DESTINATION "${CMAKE_INSTALL_MANDIR}/man1")
install(FILES "${_here}/copyright" "${_out}/changelog.gz" DESTINATION "${CMAKE_INSTALL_DOCDIR}")

# --- the Debian package ---------------------------------------------------------
# Maintainer scripts: CPack takes them by their file names.
foreach(_script postinst postrm)
  file(COPY_FILE "${_here}/refresh-caches.sh" "${_out}/${_script}" ONLY_IF_DIFFERENT)
  file(CHMOD "${_out}/${_script}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                                WORLD_READ WORLD_EXECUTE)
endforeach()

# Run by cpack: the files' time stamps come from the commit (SOURCE_DATE_EPOCH,
# unless the caller set one), so the same commit gives the same package.
file(CONFIGURE OUTPUT "${_out}/cpack_project.cmake" CONTENT [[
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  include("@PROJECT_SOURCE_DIR@/cmake/source_date.cmake")
  lumaroc_source_date_epoch(_epoch "@PROJECT_SOURCE_DIR@")
  if(_epoch)
    set(ENV{SOURCE_DATE_EPOCH} "${_epoch}")
  endif()
endif()
]] @ONLY)

set(CPACK_GENERATOR DEB)
set(CPACK_PROJECT_CONFIG_FILE "${_out}/cpack_project.cmake")
set(CPACK_PACKAGE_NAME lumaroc)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "The Lumaroc developers")
set(CPACK_PACKAGE_CONTACT "The Lumaroc developers <dev@lumaroc.dev>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "offline reader of pharmacopoeia monographs")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_THREADS 1)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE amd64)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://lumaroc.dev/")
# The synopsis is CPACK_PACKAGE_DESCRIPTION_SUMMARY; this is the text below it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Lumaroc shows a bilingual (Simplified and Traditional Chinese) reference
site of pharmacopoeia monographs in one window: sections, stroke groups,
tags, full-text search with filters, a light and a dark theme and a
borderless fullscreen mode. Every page, font and the search index are
compiled into the program; nothing is fetched from a network.")
# The fonts the pages ask for: LXGW WenKai, with Noto CJK as the fallback and
# BabelStone Han for the Han characters beyond both (CJK Extension B and on).
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-lxgw-wenkai, fonts-noto-cjk, fonts-babelstone-han")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA "${_out}/postinst;${_out}/postrm")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
include(CPack)
