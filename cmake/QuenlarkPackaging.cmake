# The installed layout beyond the programs and their data: the menu entry,
# the icon, the AppStream metadata, the man pages, the bash completion and
# the Debian package's own documents; and the Debian package (cpack -G DEB).
include(GNUInstallDirs)

set(QUENLARK_HOMEPAGE_URL "https://quenlark.org" CACHE STRING "Quenlark's home page")
set(QUENLARK_SCREENSHOT_URL "${QUENLARK_HOMEPAGE_URL}/screenshots" CACHE STRING
    "Where the published screenshots (docs/screenshots) are found, for the AppStream metadata")

set(QUENLARK_PACKAGING_DIR ${CMAKE_BINARY_DIR}/packaging)
file(MAKE_DIRECTORY ${QUENLARK_PACKAGING_DIR})

if(TARGET quenlark)
  install(FILES ${CMAKE_SOURCE_DIR}/data/quenlark.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${CMAKE_SOURCE_DIR}/data/icons/quenlark.svg
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
  foreach(size 16 24 32 48 64 128 256)
    install(FILES ${CMAKE_SOURCE_DIR}/data/icons/quenlark-${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME quenlark.png)
  endforeach()
  configure_file(${CMAKE_SOURCE_DIR}/data/org.quenlark.Quenlark.metainfo.xml.in
                 ${QUENLARK_PACKAGING_DIR}/org.quenlark.Quenlark.metainfo.xml @ONLY)
  install(FILES ${QUENLARK_PACKAGING_DIR}/org.quenlark.Quenlark.metainfo.xml
          DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
endif()

install(FILES ${CMAKE_SOURCE_DIR}/data/quenlark-cli.bash DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions
        RENAME quenlark-cli)

# The man pages are made from the built programs' --help and --version, so
# that they say what the programs say.
find_program(HELP2MAN help2man)
find_program(GZIP gzip REQUIRED)
if(HELP2MAN)
  set(QUENLARK_MAN_PAGES)
  foreach(program quenlark-cli quenlark)
    if(NOT TARGET ${program})
      continue()
    endif()
    if(program STREQUAL "quenlark")
      set(name "phrase frequency counter (desktop window)")
    else()
      set(name "phrase frequency counter (command line)")
    endif()
    set(page ${QUENLARK_PACKAGING_DIR}/${program}.1)
    add_custom_command(OUTPUT ${page} ${page}.gz
      COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
              ${HELP2MAN} --no-info --section=1 --name=${name} --output=${page} $<TARGET_FILE:${program}>
      COMMAND ${GZIP} -9nf -k ${page}
      DEPENDS ${program}
      COMMENT "Making the man page ${program}(1)"
      VERBATIM)
    list(APPEND QUENLARK_MAN_PAGES ${page}.gz)
    install(FILES ${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  endforeach()
  add_custom_target(quenlark_man_pages ALL DEPENDS ${QUENLARK_MAN_PAGES})
else()
  message(STATUS "help2man not found: no man pages")
endif()

# The Debian package's copyright and changelog (a native package's).
add_custom_command(OUTPUT ${QUENLARK_PACKAGING_DIR}/changelog.gz
  COMMAND ${GZIP} -9nc ${CMAKE_SOURCE_DIR}/data/changelog > ${QUENLARK_PACKAGING_DIR}/changelog.gz
  DEPENDS ${CMAKE_SOURCE_DIR}/data/changelog)
add_custom_target(quenlark_changelog ALL DEPENDS ${QUENLARK_PACKAGING_DIR}/changelog.gz)
install(FILES ${CMAKE_SOURCE_DIR}/data/copyright ${QUENLARK_PACKAGING_DIR}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/quenlark)

set(CPACK_PACKAGE_NAME quenlark)
set(CPACK_PACKAGE_VENDOR "The Quenlark developers")
set(CPACK_PACKAGE_CONTACT "The Quenlark developers <quenlark@quenlark.org>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION text)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "bash-completion")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${QUENLARK_HOMEPAGE_URL})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "count how often phrases occur in texts")
# The long description, after the summary line; cpack indents every line
# by one space and writes an empty line as " .".
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Quenlark counts how often phrases (runs of 2 to 25 consecutive words) occur
in the clipboard's text, in one file or in a folder of files. It reads plain
text in Windows-1252 or UTF-8, HTML, XML and PHP, C and C++ sources and .docx
documents.

Words to ignore (files, the common words of six languages, wildcard patterns
or regular expressions), what a word is, where phrases end and the minimum
frequency are chosen by the user; phrases that are only parts of longer
phrases with the same frequency are dropped. The report comes in 13 layouts,
on screen and in a tab-separated file.

quenlark is the desktop program (Qt 6); quenlark-cli counts without a window,
for scripts.")
include(CPack)
