# The widget test screen drawn through the renderer, on a GL core and a GLES context.
foreach(context core gles)
    set(extra "")
    if(context STREQUAL "gles")
        set(extra "--gles")
    endif()
    add_test(NAME rendered.ui_screen.${context}
        COMMAND ${CMAKE_COMMAND}
            -DGAME=$<TARGET_FILE:downhill> -DCHECK=$<TARGET_FILE:image_check> -DSCENE=ui
            -DASSETS=${GAME_ASSET_DIR} -DEXPECT=${CMAKE_CURRENT_SOURCE_DIR}/rendered/ui_screen.expect
            -DOUT=${CMAKE_CURRENT_BINARY_DIR}/ui_screen_${context}.png -DEXTRA=${extra}
            -P ${CMAKE_CURRENT_SOURCE_DIR}/rendered/RunRenderedScene.cmake)
    set_tests_properties(rendered.ui_screen.${context} PROPERTIES
        ENVIRONMENT "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy;ASAN_OPTIONS=detect_leaks=0"
        LABELS rendered TIMEOUT 120)
endforeach()
