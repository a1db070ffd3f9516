# The whole game played by its bot: the benchmark race replayed with the same seed
# and the same scripted finger must end the same way, placing, coins and stop.
add_test(NAME autoplay.bench_race_replays_exactly
    COMMAND ${CMAKE_COMMAND} -DGAME=$<TARGET_FILE:downhill> -DASSETS=${GAME_ASSET_DIR}
        -P ${CMAKE_CURRENT_SOURCE_DIR}/autoplay/RunBenchTwice.cmake)
set_tests_properties(autoplay.bench_race_replays_exactly PROPERTIES ENVIRONMENT "SDL_AUDIODRIVER=dummy" TIMEOUT 900
    COST 15)

# g++ 12 warns falsely inside <regex> (the std::function in its matcher's states)
# once it optimises; the kill test reads the game's log lines with a regex.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    set_source_files_properties(${CMAKE_CURRENT_SOURCE_DIR}/autoplay/KillTest.cpp
        PROPERTIES COMPILE_OPTIONS -Wno-maybe-uninitialized)
endif()
