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
string(FIND "${js}" "\"round\", \"hints\"]" in_js)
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

# A table made again keeps each column with the version that added it, may
# let one be NULL and add more at its end; one that drops, renames or
# reorders a column, or is never renamed into its place, is refused.
set(remade_games "CREATE TABLE games_new (\n    id INTEGER PRIMARY KEY,\n    at TEXT NOT NULL,\n    game TEXT NOT NULL,\n    mode TEXT NOT NULL,\n    level INTEGER,\n    clock_hours INTEGER,\n    sprechweise TEXT,\n    right_count INTEGER NOT NULL,\n    wrong_count INTEGER NOT NULL,\n    percent INTEGER,\n    grade INTEGER NOT NULL,\n    completed INTEGER NOT NULL,\n    practice TEXT NOT NULL DEFAULT 'random',\n    letter_percent INTEGER,\n    round TEXT,\n    hints INTEGER\n);\n")
list_columns(remade "${schema}\n-- version 9\n${remade_games}ALTER TABLE games_new RENAME TO games;\n" remade)
if(NOT remade EQUAL 0)
  message(FATAL_ERROR "a table made again was refused: ${remade_errors}")
endif()
file(READ ${WORK_DIR}/remade.inc cxx)
string(FIND "${cxx}" "recordColumn<ColumnType::integer>(\"percent\", &FinishedGame::percent, 1, true, \"NULL\")," kept)
string(FIND "${cxx}" "recordColumn<ColumnType::integer>(\"hints\", &FinishedGame::hints, 9, true, \"NULL\")," added_at_end)
if(kept EQUAL -1 OR added_at_end EQUAL -1)
  message(FATAL_ERROR "the table made again lost a column's version or its new column:\n${cxx}")
endif()
string(REPLACE "    percent INTEGER,\n" "" without_percent "${remade_games}")
expect_refusal(remade_dropped "${schema}\n-- version 9\n${without_percent}ALTER TABLE games_new RENAME TO games;\n"
               "has fewer columns than the old|has grade .integer. where the old has percent")
string(REPLACE "    percent INTEGER,\n" "    share INTEGER,\n" renamed "${remade_games}")
expect_refusal(remade_renamed "${schema}\n-- version 9\n${renamed}ALTER TABLE games_new RENAME TO games;\n"
               "has share .integer. where the old has percent")
expect_refusal(never_renamed "${schema}\n-- version 9\n${remade_games}"
               "makes games again but never renames games_new to games")
message(STATUS "the record's columns follow the schema")
