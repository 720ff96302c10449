# SPDX-License-Identifier: GPL-3.0-or-later
# Packs the page for a learning platform: its files and an imsmanifest.xml
# that lists them, side by side at the root of a zip.
#   cmake -DPAGE_DIR=... -DSTAGE_DIR=... -DZIP=... -DTEMPLATE=... -DVERSION=... "-DFILES=a;b" -P scorm_package.cmake
foreach(file IN LISTS FILES)
  # A name goes into the manifest as it stands, as a relative URI.
  if(NOT file MATCHES "^[A-Za-z0-9._-]+$")
    message(FATAL_ERROR "the package cannot list \"${file}\": a page file's name may hold only letters, digits, '.', '_' and '-'")
  endif()
  if(NOT EXISTS ${PAGE_DIR}/${file})
    message(FATAL_ERROR "the package lacks ${PAGE_DIR}/${file}: the page is not fully built")
  endif()
endforeach()

# The files are packed from a folder of their own, so that the manifest sits
# beside them without joining the page that is served from PAGE_DIR.
file(REMOVE_RECURSE ${STAGE_DIR})
file(MAKE_DIRECTORY ${STAGE_DIR})
list(TRANSFORM FILES PREPEND ${PAGE_DIR}/ OUTPUT_VARIABLE paths)
file(COPY ${paths} DESTINATION ${STAGE_DIR})
set(QUENDOLIN_FILE_ELEMENTS "")
foreach(file IN LISTS FILES)
  string(APPEND QUENDOLIN_FILE_ELEMENTS "      <file href=\"${file}\"/>\n")
endforeach()
string(REGEX REPLACE "\n$" "" QUENDOLIN_FILE_ELEMENTS "${QUENDOLIN_FILE_ELEMENTS}")
set(QUENDOLIN_VERSION ${VERSION})
configure_file(${TEMPLATE} ${STAGE_DIR}/imsmanifest.xml @ONLY)

# The zip replaces the last one only once it is whole.
execute_process(
  COMMAND ${CMAKE_COMMAND} -E tar cf ${ZIP}.part --format=zip imsmanifest.xml ${FILES}
  WORKING_DIRECTORY ${STAGE_DIR}
  RESULT_VARIABLE packed)
if(NOT packed EQUAL 0)
  file(REMOVE ${ZIP}.part)
  message(FATAL_ERROR "could not pack ${ZIP}")
endif()
file(RENAME ${ZIP}.part ${ZIP})
file(REMOVE_RECURSE ${STAGE_DIR})
