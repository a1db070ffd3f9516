# Fuzz runs of the game's file parsers: libFuzzer harnesses built with clang (in a
# build of their own, as the game builds with g++, with assertions on), each run for
# a fixed number of executions on its seed corpus under AddressSanitizer and
# UndefinedBehaviorSanitizer, so a run does the same work on a slow machine as on a
# quick one. A harness is tests/fuzz/<Name>.cpp with seeds in tests/fuzz/corpus/<Name>/;
# add its name, its executions and its largest input here.
set(GAME_FUZZ_HARNESSES TemplateFuzz UserDataFuzz MeshFuzz SpriteAtlasFuzz StoreFuzz)
# Executions per CI run (the seeds first, then mutations).
set(GAME_FUZZ_RUNS_TemplateFuzz 20000)
set(GAME_FUZZ_RUNS_UserDataFuzz 12000)
set(GAME_FUZZ_RUNS_MeshFuzz 30000)
set(GAME_FUZZ_RUNS_SpriteAtlasFuzz 20000)
set(GAME_FUZZ_RUNS_StoreFuzz 1000)
# Largest input in bytes: libFuzzer's default (4096) never reaches deep or wide JSON.
set(GAME_FUZZ_MAX_LEN_TemplateFuzz 262144)
set(GAME_FUZZ_MAX_LEN_UserDataFuzz 262144)
set(GAME_FUZZ_MAX_LEN_MeshFuzz 65536)
set(GAME_FUZZ_MAX_LEN_SpriteAtlasFuzz 16384)
set(GAME_FUZZ_MAX_LEN_StoreFuzz 65536)

find_program(GAME_FUZZ_CXX NAMES clang++ clang++-14)
find_program(GAME_FUZZ_CC NAMES clang clang-14)
if(NOT GAME_FUZZ_CXX OR NOT GAME_FUZZ_CC)
    message(STATUS "clang not found: the fuzz runs are not registered")
    return()
endif()

set(GAME_FUZZ_DIR ${CMAKE_BINARY_DIR}/fuzz)
string(REPLACE ";" "|" fuzz_harness_arg "${GAME_FUZZ_HARNESSES}")
add_test(NAME fuzz.build
    COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_CURRENT_SOURCE_DIR}/fuzz -DBINARY_DIR=${GAME_FUZZ_DIR}
            -DGAME_ROOT=${PROJECT_SOURCE_DIR} -DCXX=${GAME_FUZZ_CXX} -DCC=${GAME_FUZZ_CC}
            -DHARNESSES=${fuzz_harness_arg} -DPCH=${GAME_PCH} -P ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/BuildHarnesses.cmake)
set_tests_properties(fuzz.build PROPERTIES FIXTURES_SETUP fuzz_harnesses TIMEOUT 1200 LABELS fuzz COST 200)

foreach(harness ${GAME_FUZZ_HARNESSES})
    # New inputs go to the build's corpus; the seeds in the source tree are only read.
    add_test(NAME fuzz.${harness}
        COMMAND ${GAME_FUZZ_DIR}/${harness} -runs=${GAME_FUZZ_RUNS_${harness}} -max_len=${GAME_FUZZ_MAX_LEN_${harness}}
                -rss_limit_mb=2048 -timeout=10
                -print_final_stats=1 -artifact_prefix=${GAME_FUZZ_DIR}/artifacts/${harness}/
                ${GAME_FUZZ_DIR}/corpus/${harness} ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/corpus/${harness})
    set_tests_properties(fuzz.${harness} PROPERTIES FIXTURES_REQUIRED fuzz_harnesses TIMEOUT 300 LABELS fuzz
        ENVIRONMENT "ASAN_OPTIONS=detect_leaks=1;UBSAN_OPTIONS=print_stacktrace=1")
endforeach()
