# Writes the C++ names of the texts the code asks for by name: each row of
# resources/texts.tsv with a name beside its number becomes Text::Name = number.
# Run at build time: cmake -DTEXTS=texts.tsv -DOUTPUT=TextNames.h -P TextNames.cmake
cmake_minimum_required(VERSION 3.21)
# The header is rewritten only when the names change, so that a new or changed
# text rebuilds nothing but the resource.
file(STRINGS "${TEXTS}" rows ENCODING UTF-8 REGEX "^[0-9]+\t[^\"]")
set(body "")
set(seen "")
foreach(row IN LISTS rows)
  # A text holding ';' splits its row in two for CMake; only the row's start is read.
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

// The texts the code asks for by name (Texts::get(Text::FormatoErrato)): the
// rows of the table with a name beside their number.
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
