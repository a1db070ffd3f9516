# Rendered tests: the game draws through SDL's offscreen driver (Mesa llvmpipe over
# EGL, no display needed), once on a GL core and once on a GLES context.
add_executable(image_check ${CMAKE_CURRENT_SOURCE_DIR}/rendered/ImageCheck.cpp)
target_link_libraries(image_check PRIVATE PkgConfig::STB)

set(RENDERED_ENV "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy;ASAN_OPTIONS=detect_leaks=0")
foreach(context core gles)
    set(extra "")
    if(context STREQUAL "gles")
        set(extra "--gles")
    endif()
    add_test(NAME rendered.test_scene.${context}
        COMMAND ${CMAKE_COMMAND}
            -DGAME=$<TARGET_FILE:downhill> -DCHECK=$<TARGET_FILE:image_check>
            -DASSETS=${GAME_ASSET_DIR} -DEXPECT=${CMAKE_CURRENT_SOURCE_DIR}/rendered/render_scene.expect
            -DOUT=${CMAKE_CURRENT_BINARY_DIR}/render_scene_${context}.png -DEXTRA=${extra}
            -P ${CMAKE_CURRENT_SOURCE_DIR}/rendered/RunRenderedScene.cmake)
    set_tests_properties(rendered.test_scene.${context} PROPERTIES
        ENVIRONMENT "${RENDERED_ENV}" LABELS rendered TIMEOUT 120)
endforeach()

# Renderer behaviour that needs a real GL context (skips cleanly without one).
set(RENDERED_TEST_SOURCES
    CarOnScreenTest.cpp
    GaugeArtTest.cpp
    HostLifecycleTest.cpp
    MenuScreensTest.cpp
    RaceEdgesRenderedTest.cpp
    RendererTest.cpp
    UIClickTest.cpp)
list(TRANSFORM RENDERED_TEST_SOURCES PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/rendered/)
add_executable(rendered_tests ${RENDERED_TEST_SOURCES} ${CMAKE_CURRENT_SOURCE_DIR}/support/TestMain.cpp)
target_include_directories(rendered_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(rendered_tests PRIVATE game GTest::gtest PkgConfig::EPOXY PkgConfig::STB SDL2::SDL2 SQLite::SQLite3)
target_compile_definitions(rendered_tests PRIVATE GAME_ASSET_DIR="${GAME_ASSET_DIR}")
add_dependencies(rendered_tests game_content)
# Discovered tests take one environment entry only (a list would be split into
# properties); the program itself turns off the leak check that Mesa trips.
gtest_discover_tests(rendered_tests DISCOVERY_TIMEOUT 60 TEST_PREFIX rendered.
    PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=offscreen" LABELS rendered)
