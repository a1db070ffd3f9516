# The audio manager playing through the real mixer into SDL's disk driver; the test
# reads the written mix back. Its own program, since it needs its own audio driver.
add_executable(audio_mix_tests ${CMAKE_CURRENT_SOURCE_DIR}/audio_mix/DiskMixTest.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/audio_mix/MixAnalysis.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/support/TestMain.cpp)
target_link_libraries(audio_mix_tests PRIVATE game SDL2::SDL2 GTest::gtest)
target_compile_definitions(audio_mix_tests PRIVATE GAME_ASSET_DIR="${GAME_ASSET_DIR}"
    DISK_MIX_FILE="${CMAKE_CURRENT_BINARY_DIR}/disk_mix.raw")
add_dependencies(audio_mix_tests game_content)
gtest_discover_tests(audio_mix_tests DISCOVERY_TIMEOUT 60)
