# SPDX-License-Identifier: GPL-3.0-or-later
# Writes the service worker from its template: the list of the page's files,
# that of the files the page loads later (kept once loaded), and a build key
# made from the contents of both, so that each build has a cache of its own.
#   cmake -DPAGE_DIR=... -DTEMPLATE=... "-DFILES=a;b" "-DLATER_FILES=c;d" -P service_worker.cmake
set(hashes "")
foreach(file IN LISTS FILES LATER_FILES)
  file(SHA256 ${PAGE_DIR}/${file} hash)
  string(APPEND hashes "${file} ${hash}\n")
endforeach()
string(SHA256 key "${hashes}")
string(SUBSTRING ${key} 0 16 QUENDOLIN_BUILD)

# The page is kept under the address it is visited at, the folder.
list(TRANSFORM FILES REPLACE "^index\\.html$" "./" OUTPUT_VARIABLE names)
list(TRANSFORM names REPLACE "(.+)" "\"\\1\"")
list(JOIN names ", " QUENDOLIN_FILES)
list(TRANSFORM LATER_FILES REPLACE "(.+)" "\"\\1\"" OUTPUT_VARIABLE later)
list(JOIN later ", " QUENDOLIN_LATER_FILES)
configure_file(${TEMPLATE} ${PAGE_DIR}/sw.js @ONLY)
