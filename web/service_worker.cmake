# Writes the service worker from its template: the list of the page's files
# and a build key made from their contents, so that each build has a cache
# of its own.  cmake -DPAGE_DIR=... -DTEMPLATE=... "-DFILES=a;b" -P service_worker.cmake
set(hashes "")
set(names "")
foreach(file IN LISTS FILES)
  file(SHA256 ${PAGE_DIR}/${file} hash)
  string(APPEND hashes "${file} ${hash}\n")
  # The page is kept under the address it is visited at, the folder.
  if(file STREQUAL "index.html")
    set(file "./")
  endif()
  list(APPEND names "\"${file}\"")
endforeach()
string(SHA256 key "${hashes}")
string(SUBSTRING ${key} 0 16 QUENDOLIN_BUILD)
list(JOIN names ", " QUENDOLIN_FILES)
configure_file(${TEMPLATE} ${PAGE_DIR}/sw.js @ONLY)
