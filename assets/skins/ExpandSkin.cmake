# Writes one complete style sheet from the skin template and a skin's palette:
#   cmake -DTEMPLATE=skin.qss.in -DPALETTE=Birch.palette -DOUTPUT=Birch.qss -P ExpandSkin.cmake
# A palette holds lines "name = value" (lines starting with "#" are comments). Every @name@ of the
# template must be named in the palette, and every name of the palette used by the template, so a
# misspelt colour stops the build instead of leaving a hole in the sheet.

cmake_minimum_required(VERSION 3.25)

file(READ ${TEMPLATE} template)
string(REGEX MATCHALL "@[a-z_]+@" placeholders "${template}")
list(REMOVE_DUPLICATES placeholders)

file(STRINGS ${PALETTE} palette_lines ENCODING UTF-8)
set(named "")
foreach(line IN LISTS palette_lines)
    if(line MATCHES "^[ \t]*$" OR line MATCHES "^#")
        continue()
    endif()
    if(NOT line MATCHES "^([a-z_]+)[ \t]*=[ \t]*(.*[^ \t])[ \t]*$")
        message(FATAL_ERROR "${PALETTE}: a line is not \"name = value\": ${line}")
    endif()
    set(name ${CMAKE_MATCH_1})
    set(value "${CMAKE_MATCH_2}")
    if(name IN_LIST named)
        message(FATAL_ERROR "${PALETTE}: ${name} is given twice")
    endif()
    if(NOT "@${name}@" IN_LIST placeholders)
        message(FATAL_ERROR "${PALETTE}: the template has no @${name}@")
    endif()
    list(APPEND named ${name})
    set(skin_${name} "${value}")
endforeach()

foreach(placeholder IN LISTS placeholders)
    string(REPLACE "@" "" name ${placeholder})
    if(NOT name IN_LIST named)
        message(FATAL_ERROR "${PALETTE}: no value for ${name}")
    endif()
    string(REPLACE "${placeholder}" "${skin_${name}}" template "${template}")
endforeach()

# Written only when it changes, so the programs that embed the sheets are not rebuilt for nothing.
if(EXISTS ${OUTPUT})
    file(READ ${OUTPUT} written)
    if(written STREQUAL template)
        return()
    endif()
endif()
file(WRITE ${OUTPUT} "${template}")
