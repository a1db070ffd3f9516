# The game's font, DejaVu Sans (Debian's fonts-dejavu-core), copied into the assets:
# the file GAME_FONT_FILE names, else the one fontconfig knows, else the first in the
# usual font folders. Sets GAME_FONT; stops with a message when there is none.
set(GAME_FONT_FILE "" CACHE FILEPATH "DejaVuSans.ttf to copy into the game's assets (empty: look for it)")
if(GAME_FONT_FILE)
    if(NOT EXISTS "${GAME_FONT_FILE}")
        message(FATAL_ERROR "GAME_FONT_FILE names ${GAME_FONT_FILE}, which does not exist")
    endif()
    set(GAME_FONT "${GAME_FONT_FILE}")
    return()
endif()

set(GAME_FONT "")
find_program(GAME_FC_MATCH fc-match)
if(GAME_FC_MATCH)
    execute_process(COMMAND ${GAME_FC_MATCH} -f "%{file}" "DejaVu Sans:style=Book"
        OUTPUT_VARIABLE matched RESULT_VARIABLE failed ERROR_QUIET)
    # fontconfig answers with its nearest font when DejaVu Sans is not there: only the real one will do.
    if(NOT failed AND matched MATCHES "/DejaVuSans\\.ttf$" AND EXISTS "${matched}")
        set(GAME_FONT "${matched}")
    endif()
endif()
if(NOT GAME_FONT)
    find_file(GAME_FONT_FOUND DejaVuSans.ttf
        PATHS /usr/share/fonts /usr/local/share/fonts /usr/X11R6/lib/X11/fonts /opt/homebrew/share/fonts
        PATH_SUFFIXES truetype/dejavu dejavu TTF truetype .
        NO_DEFAULT_PATH)
    if(GAME_FONT_FOUND)
        set(GAME_FONT "${GAME_FONT_FOUND}")
    endif()
endif()
if(NOT GAME_FONT)
    message(FATAL_ERROR "The game's font DejaVuSans.ttf was found neither through fc-match nor in the usual font "
        "folders. Install it (Debian: fonts-dejavu-core, and fontconfig for fc-match) or name the file with "
        "-DGAME_FONT_FILE=/path/to/DejaVuSans.ttf")
endif()
message(STATUS "The game's font: ${GAME_FONT}")
