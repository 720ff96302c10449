# SPDX-License-Identifier: GPL-3.0-or-later
# Installing the suite as a desktop program (cmake --install) and packing it
# as a Debian package (cpack). Paths follow the freedesktop and FHS layouts:
# bin/, lib/quendolin/modules/, share/applications/, share/icons/hicolor/, share/man/man6/,
# share/doc/.
if(NOT TARGET quendolin)
  message(STATUS "No window host is built: nothing to install")
  return()
endif()

include(GNUInstallDirs)
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

install(TARGETS quendolin RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The modules the program loads (the voice, the worksheet writer), in its own
# library folder; loaded by path, so no library search path finds them.
install(TARGETS quendolin-speech quendolin-worksheet LIBRARY DESTINATION ${QUENDOLIN_MODULE_DIR}
        PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
install(FILES ${CMAKE_SOURCE_DIR}/assets/org.quendolin.Quendolin.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(size IN ITEMS 16 22 24 32 48 64 128 256)
  install(FILES ${CMAKE_SOURCE_DIR}/assets/icons/quendolin-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME quendolin.png)
endforeach()

# Manual pages are kept compressed (gzip -9n: no name or time inside, so the
# package is reproducible); without gzip the plain page is installed.
find_program(QUENDOLIN_GZIP gzip)
set(MANUAL_SOURCE ${CMAKE_SOURCE_DIR}/docs/quendolin.6)
if(QUENDOLIN_GZIP)
  set(MANUAL ${CMAKE_BINARY_DIR}/manual/quendolin.6)
  add_custom_command(
    OUTPUT ${MANUAL}.gz
    COMMAND ${CMAKE_COMMAND} -E copy ${MANUAL_SOURCE} ${MANUAL}
    COMMAND ${QUENDOLIN_GZIP} -9nf ${MANUAL}
    DEPENDS ${MANUAL_SOURCE}
    COMMENT "Compressing the manual page")
  add_custom_target(quendolin_manual ALL DEPENDS ${MANUAL}.gz)
  install(FILES ${MANUAL}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
else()
  install(FILES ${MANUAL_SOURCE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
endif()

install(FILES ${CMAKE_SOURCE_DIR}/LICENSE ${CMAKE_SOURCE_DIR}/assets/LICENSE-font.txt
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

# Where the project lives and who answers for the package: the homepage
# carries the screenshots the software centres show.
set(QUENDOLIN_HOMEPAGE "https://quendolin.org" CACHE STRING "The project's homepage")
set(QUENDOLIN_MAINTAINER "Quendolin developers <developers@quendolin.org>" CACHE STRING
    "Maintainer field of the Debian package")

# AppStream data for software centres; its screenshots are the README's pictures.
set(QUENDOLIN_SCREENSHOTS "")
foreach(picture IN ITEMS "main-menu|The main menu" "clock|The cuckoo clock says the time in German"
                         "game|Stell die Uhr! asks for a time in words" "calendar|The perpetual calendar"
                         "conversion|A table between American and metric measures" "web-page|The suite in a web browser")
  string(REPLACE "|" ";" picture "${picture}")
  list(GET picture 0 name)
  list(GET picture 1 caption)
  set(type "")
  if(name STREQUAL "main-menu")
    set(type " type=\"default\"")
  endif()
  string(APPEND QUENDOLIN_SCREENSHOTS
    "    <screenshot${type}>\n      <caption>${caption}</caption>\n"
    "      <image>${QUENDOLIN_HOMEPAGE}/docs/${name}.png</image>\n    </screenshot>\n")
endforeach()
string(STRIP "${QUENDOLIN_SCREENSHOTS}" QUENDOLIN_SCREENSHOTS)
set(QUENDOLIN_SCREENSHOTS "    ${QUENDOLIN_SCREENSHOTS}")
set(METAINFO ${CMAKE_BINARY_DIR}/packaging/org.quendolin.Quendolin.metainfo.xml)
configure_file(${CMAKE_SOURCE_DIR}/assets/org.quendolin.Quendolin.metainfo.xml.in ${METAINFO} @ONLY)
install(FILES ${METAINFO} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The machine-readable Debian copyright file, with the font's licence text
# taken from its notice, and the package's changelog.
file(READ ${CMAKE_SOURCE_DIR}/assets/LICENSE-font.txt font_notice)
string(FIND "${font_notice}" "SIL OPEN FONT LICENSE Version 1.1" ofl_start)
string(SUBSTRING "${font_notice}" ${ofl_start} -1 OFL_TEXT)
string(STRIP "${OFL_TEXT}" OFL_TEXT)
string(REGEX REPLACE "\n[ \t]*\n" "\n.\n" OFL_TEXT "${OFL_TEXT}")
string(REGEX REPLACE "\n[ \t]*\n" "\n.\n" OFL_TEXT "${OFL_TEXT}")
string(REPLACE "\n" "\n " OFL_TEXT " ${OFL_TEXT}")
configure_file(${CMAKE_SOURCE_DIR}/packaging/debian/copyright.in ${CMAKE_BINARY_DIR}/packaging/copyright @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/packaging/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
if(QUENDOLIN_GZIP)
  set(CHANGELOG ${CMAKE_BINARY_DIR}/packaging/changelog.Debian)
  add_custom_command(
    OUTPUT ${CHANGELOG}.gz
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/packaging/debian/changelog ${CHANGELOG}
    COMMAND ${QUENDOLIN_GZIP} -9nf ${CHANGELOG}
    DEPENDS ${CMAKE_SOURCE_DIR}/packaging/debian/changelog
    COMMENT "Compressing the package's changelog")
  add_custom_target(quendolin_changelog ALL DEPENDS ${CHANGELOG}.gz)
  install(FILES ${CHANGELOG}.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
endif()

# The Debian package. dpkg-shlibdeps (dpkg-dev) works out the runtime
# libraries the program and its modules link, SDL2, eSpeak NG and cairo
# among them.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quendolin)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${QUENDOLIN_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${QUENDOLIN_HOMEPAGE})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "tell the time, read dates and use metric measures in German")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "A teaching suite for English-speaking learners of German. From a picture\n"
  "menu the learner picks a cuckoo clock that says the time in German words,\n"
  "with two games; a perpetual calendar in German; or tables between\n"
  "American and metric measures.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The voice's data is no library; worksheets set their text in DejaVu Sans,
# found through fontconfig.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "espeak-ng-data, fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_SOURCE_GENERATOR "")
include(CPack)
