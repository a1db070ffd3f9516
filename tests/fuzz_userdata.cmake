# libFuzzer run over the player-record reader, built with clang beside the main build.
# A short, bounded run on the seed corpus in tests/fuzz/userdata_corpus/; inputs the
# fuzzer finds go to a working corpus in the build folder, never into the sources.
find_program(GAME_FUZZ_CXX NAMES clang++ clang++-14)
if(NOT GAME_FUZZ_CXX)
    message(STATUS "clang++ not found: the player-record fuzz run is skipped")
    return()
endif()

set(USERDATA_FUZZ_BIN ${CMAKE_BINARY_DIR}/fuzz/userdata_fuzz)
set(USERDATA_FUZZ_WORK ${CMAKE_BINARY_DIR}/fuzz/userdata_work)
set(USERDATA_FUZZ_SOURCES
    ${PROJECT_SOURCE_DIR}/tests/fuzz/UserDataFuzz.cpp
    ${PROJECT_SOURCE_DIR}/core/UserData.cpp
    ${PROJECT_SOURCE_DIR}/platform/PlayerPrefs.cpp
    ${PROJECT_SOURCE_DIR}/platform/KeyValueStore.cpp
    ${PROJECT_SOURCE_DIR}/platform/Log.cpp)
file(MAKE_DIRECTORY ${USERDATA_FUZZ_WORK})
add_custom_command(
    OUTPUT ${USERDATA_FUZZ_BIN}
    COMMAND ${GAME_FUZZ_CXX} -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined
            -I${PROJECT_SOURCE_DIR} ${USERDATA_FUZZ_SOURCES} -lsqlite3 -o ${USERDATA_FUZZ_BIN}
    DEPENDS ${USERDATA_FUZZ_SOURCES} ${PROJECT_SOURCE_DIR}/core/UserData.h ${PROJECT_SOURCE_DIR}/platform/PlayerPrefs.h
            ${PROJECT_SOURCE_DIR}/platform/KeyValueStore.h ${PROJECT_SOURCE_DIR}/platform/Log.h
    COMMENT "Building the player-record fuzzer with clang"
    VERBATIM)
add_custom_target(userdata_fuzz ALL DEPENDS ${USERDATA_FUZZ_BIN})

add_test(NAME fuzz.userdata_record
    COMMAND ${USERDATA_FUZZ_BIN} -max_total_time=20 -timeout=10 -rss_limit_mb=2048 -print_final_stats=1
            ${USERDATA_FUZZ_WORK} ${PROJECT_SOURCE_DIR}/tests/fuzz/userdata_corpus)
set_tests_properties(fuzz.userdata_record PROPERTIES LABELS fuzz TIMEOUT 120)
