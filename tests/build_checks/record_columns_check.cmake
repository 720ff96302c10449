# SPDX-License-Identifier: GPL-3.0-or-later
# The record's columns as the build lists them from a schema: a column a new
# version adds reaches both lists with its version and default, and a schema
# the lists cannot follow stops the build with a line that names it.
#   cmake -DSOURCE_DIR=... -DWORK_DIR=... -P record_columns_check.cmake
file(READ ${SOURCE_DIR}/src/record/schema.sql schema)
file(MAKE_DIRECTORY ${WORK_DIR})

function(list_columns name text result_var)
  file(WRITE ${WORK_DIR}/${name}.sql "${text}")
  execute_process(
    COMMAND ${CMAKE_COMMAND} -DSCHEMA=${WORK_DIR}/${name}.sql -DCXX_OUTPUT=${WORK_DIR}/${name}.inc
            -DJS_OUTPUT=${WORK_DIR}/${name}.js -P ${SOURCE_DIR}/tools/record_columns.cmake
    RESULT_VARIABLE result ERROR_VARIABLE errors)
  set(${result_var} ${result} PARENT_SCOPE)
  set(${result_var}_errors "${errors}" PARENT_SCOPE)
endfunction()

list_columns(added "${schema}\n-- version 9\nALTER TABLE games ADD COLUMN hints INTEGER NOT NULL DEFAULT 0;  -- asked for\n" added)
if(NOT added EQUAL 0)
  message(FATAL_ERROR "a schema with a new column was refused: ${added_errors}")
endif()
file(READ ${WORK_DIR}/added.inc cxx)
file(READ ${WORK_DIR}/added.js js)
string(FIND "${cxx}" "recordColumn<ColumnType::integer>(\"hints\", &FinishedGame::hints, 9, false, \"0\")," in_cxx)
string(FIND "${js}" "\"letter_percent\", \"hints\"]" in_js)
if(in_cxx EQUAL -1 OR in_js EQUAL -1)
  message(FATAL_ERROR "the new column is missing from a list:\n${cxx}\n${js}")
endif()

# Refused, with the line that says why (its words, however the message wraps).
function(expect_refusal name text expected)
  list_columns(${name} "${text}" refused)
  string(REGEX REPLACE "[ \n]+" " " said "${refused_errors}")
  if(refused EQUAL 0 OR NOT said MATCHES "${expected}")
    message(FATAL_ERROR "the ${name} schema was not refused with \"${expected}\": ${refused_errors}")
  endif()
endfunction()
expect_refusal(dropped "${schema}\n-- version 9\nALTER TABLE answers DROP COLUMN level;\n"
               "follow the schema only as columns are added")
string(REPLACE "    asked_hour INTEGER NOT NULL,\n" "    asked_hour INTEGER NOT NULL,\n    UNIQUE (game),\n" unread "${schema}")
expect_refusal(unread "${unread}" "in the table answers is not read as a column")
string(REPLACE "    asked_hour INTEGER NOT NULL,\n" "    asked_hour INTEGER NOT NULL,\n    picture BLOB,\n" typeless "${schema}")
expect_refusal(typeless "${typeless}" "answers.picture has the type BLOB")
message(STATUS "the record's columns follow the schema")
