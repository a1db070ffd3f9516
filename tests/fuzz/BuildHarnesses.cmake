# Configures and builds the fuzz harnesses with clang (run by the fuzz.build test).
# In: SOURCE_DIR, BINARY_DIR, GAME_ROOT, CXX, CC, HARNESSES (";"-list passed as "|"-list),
# PCH (precompiled headers, as the game's build).
string(REPLACE "|" ";" harness_list "${HARNESSES}")
execute_process(
    COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${BINARY_DIR} -DCMAKE_BUILD_TYPE=Fuzz
            -DCMAKE_CXX_COMPILER=${CXX} -DCMAKE_C_COMPILER=${CC} -DGAME_ROOT=${GAME_ROOT}
            "-DGAME_FUZZ_HARNESSES=${harness_list}" "-DGAME_PCH=${PCH}"
    RESULT_VARIABLE configured)
if(NOT configured EQUAL 0)
    message(FATAL_ERROR "configuring the fuzz harnesses failed")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BINARY_DIR} --parallel 4 RESULT_VARIABLE built)
if(NOT built EQUAL 0)
    message(FATAL_ERROR "building the fuzz harnesses failed")
endif()
foreach(harness ${harness_list})
    file(MAKE_DIRECTORY ${BINARY_DIR}/corpus/${harness} ${BINARY_DIR}/artifacts/${harness})
endforeach()
