# Writes the C++ names of the texts: each row of resources/texts.tsv has a name
# beside its number and becomes Text::Name = number. A row without one stops
# the build, so that the code can read every text by its name.
# Run at build time: cmake -DTEXTS=texts.tsv -DOUTPUT=TextNames.h -P TextNames.cmake
cmake_minimum_required(VERSION 3.21)
# The header is rewritten only when the names change, so that a new or changed
# text rebuilds nothing but the resource.
file(STRINGS "${TEXTS}" rows ENCODING UTF-8 REGEX "^[0-9]+\t")
set(body "")
set(seen "")
foreach(row IN LISTS rows)
  # A text holding ';' splits its row in two for CMake; only the row's start is read.
  if(row MATCHES "^([0-9]+)\t\"")
    message(FATAL_ERROR "${TEXTS}: text ${CMAKE_MATCH_1} has no name beside its number")
  endif()
  if(NOT row MATCHES "^([0-9]+)\t([^\t]*)\t\"")
    continue()
  endif()
  set(number "${CMAKE_MATCH_1}")
  set(name "${CMAKE_MATCH_2}")
  if(NOT name MATCHES "^[A-Z][A-Za-z0-9]*$")
    message(FATAL_ERROR "${TEXTS}: text ${number} has the name '${name}', which is no identifier")
  endif()
  if(name IN_LIST seen)
    message(FATAL_ERROR "${TEXTS}: the name ${name} is given twice")
  endif()
  list(APPEND seen "${name}")
  string(APPEND body "    ${name} = ${number},\n")
endforeach()
set(header "// Made by cmake/TextNames.cmake from resources/texts.tsv; edit the table, not this file.
#pragma once

// Every text of the table by its name (Texts::get(Text::FormatoErrato)), the
// number beside it in the table.
enum class Text : int {
${body}};
")
if(EXISTS "${OUTPUT}")
  file(READ "${OUTPUT}" old)
  if(old STREQUAL header)
    return()
  endif()
endif()
file(WRITE "${OUTPUT}" "${header}")
