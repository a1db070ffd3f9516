# Runs the game's audio test scene (it quits by itself after its last effect; the
# frame count is only a cap), then checks the mix SDL's disk driver wrote to MIX.
file(REMOVE ${MIX})
execute_process(
    COMMAND ${GAME} --test-scene audio --assets ${ASSETS} --frames 10000000 --size 270x480
    RESULT_VARIABLE game_result OUTPUT_VARIABLE game_output ERROR_VARIABLE game_output TIMEOUT 150)
if(NOT game_result EQUAL 0 OR NOT EXISTS ${MIX})
    message(FATAL_ERROR "the game did not write ${MIX} (exit ${game_result}):\n${game_output}")
endif()
if(game_output MATCHES "\\[error\\]")
    message(FATAL_ERROR "the audio test scene logged errors:\n${game_output}")
endif()
if(NOT game_output MATCHES "audio test scene: done")
    message(FATAL_ERROR "the audio test scene did not play to its end (frame cap reached?):\n${game_output}")
endif()
execute_process(COMMAND ${CHECK} ${MIX} RESULT_VARIABLE check_result OUTPUT_VARIABLE check_output
    ERROR_VARIABLE check_output)
message("${check_output}")
if(NOT check_result EQUAL 0)
    message(FATAL_ERROR "the mix ${MIX} does not sound right (raw 16-bit stereo at 44.1 kHz)")
endif()
