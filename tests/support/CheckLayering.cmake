# Fails when a file of one layer includes a header of a layer above it.
#   ROOT    the source tree
#   LAYERS  the folders, comma-separated from the bottom up: the layers, then the programs on top
#   LAYER   the folder to check: its files may include its own headers and those of
#           the folders before it in LAYERS, never one of a folder after it
string(REPLACE "," ";" order "${LAYERS}")
list(FIND order "${LAYER}" index)
if(index LESS 0)
    message(FATAL_ERROR "'${LAYER}' is not one of the layers ${LAYERS}")
endif()
math(EXPR first_above "${index} + 1")
list(SUBLIST order ${first_above} -1 above)
list(JOIN above "|" above_pattern)
file(GLOB_RECURSE files ${ROOT}/${LAYER}/*.h ${ROOT}/${LAYER}/*.cpp)
if(NOT files)
    message(FATAL_ERROR "no sources under ${ROOT}/${LAYER}")
endif()
set(bad "")
foreach(f ${files})
    file(STRINGS ${f} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<](${above_pattern})/")
    if(lines)
        list(APPEND bad "${f}: ${lines}")
    endif()
endforeach()
if(bad)
    list(JOIN bad "\n" bad)
    message(FATAL_ERROR "${LAYER}/ includes headers of the layers above it (${above}):\n${bad}")
endif()
