# SPDX-License-Identifier: GPL-3.0-or-later
# Writes FILE.gz (and FILE.br where brotli is at hand) beside each of the
# page's larger files, for a server that sends them to browsers that accept
# them: every FILE of FILES in PAGE_DIR of at least MIN_BYTES.
#   cmake -DPAGE_DIR=... "-DFILES=a;b" -DGZIP=... [-DBROTLI=...] -DMIN_BYTES=N -P compress_page.cmake
foreach(name ${FILES})
  set(file ${PAGE_DIR}/${name})
  file(SIZE ${file} bytes)
  # A copy no smaller than the file itself is no use, and small files gain
  # less than the headers cost.
  if(bytes LESS MIN_BYTES)
    file(REMOVE ${file}.gz ${file}.br)
    continue()
  endif()
  # -n: no name or time inside, so that the same file gives the same copy.
  execute_process(COMMAND ${GZIP} -9 -n -k -f ${file} RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "gzip could not compress ${file}")
  endif()
  if(BROTLI)
    execute_process(COMMAND ${BROTLI} -q 11 -k -f ${file} RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR "brotli could not compress ${file}")
    endif()
  endif()
endforeach()
