# Runs one of the game's test scenes (SCENE, default render) for a few frames, writes the
# screenshot and checks it.
if(NOT SCENE)
    set(SCENE render)
endif()
file(REMOVE ${OUT})
execute_process(
    COMMAND ${GAME} --test-scene ${SCENE} --assets ${ASSETS} --frames 3 --screenshot ${OUT} ${EXTRA}
    RESULT_VARIABLE game_result OUTPUT_VARIABLE game_output ERROR_VARIABLE game_output TIMEOUT 90)
if(NOT game_result EQUAL 0 OR NOT EXISTS ${OUT})
    message(FATAL_ERROR "the game did not write ${OUT} (exit ${game_result}):\n${game_output}")
endif()
if(game_output MATCHES "\\[error\\]")
    message(FATAL_ERROR "the test scene logged errors:\n${game_output}")
endif()
execute_process(COMMAND ${CHECK} ${OUT} ${EXPECT} RESULT_VARIABLE check_result OUTPUT_VARIABLE check_output
    ERROR_VARIABLE check_output)
message("${check_output}")
if(NOT check_result EQUAL 0)
    message(FATAL_ERROR "the screenshot ${OUT} does not look right")
endif()
