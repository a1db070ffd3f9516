# The effects test scene drawn through the renderer: every effect at its peak (on a
# GL core and a GLES context) and the finish confetti.
set(EFFECT_SHOTS "peak\;72\;core" "peak\;72\;gles" "finish\;700\;core")
foreach(shot ${EFFECT_SHOTS})
    list(GET shot 0 what)
    list(GET shot 1 frame)
    list(GET shot 2 context)
    set(extra "--fixed-frames;--frames;${frame}")
    if(context STREQUAL "gles")
        set(extra "${extra};--gles")
    endif()
    add_test(NAME rendered.effects_${what}.${context}
        COMMAND ${CMAKE_COMMAND}
            -DGAME=$<TARGET_FILE:downhill> -DCHECK=$<TARGET_FILE:image_check> -DSCENE=fx
            -DASSETS=${GAME_ASSET_DIR} -DEXPECT=${CMAKE_CURRENT_SOURCE_DIR}/rendered/effects_${what}.expect
            -DOUT=${CMAKE_CURRENT_BINARY_DIR}/effects_${what}_${context}.png "-DEXTRA=${extra}"
            -P ${CMAKE_CURRENT_SOURCE_DIR}/rendered/RunRenderedScene.cmake)
    set_tests_properties(rendered.effects_${what}.${context} PROPERTIES
        ENVIRONMENT "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy;ASAN_OPTIONS=detect_leaks=0"
        LABELS rendered TIMEOUT 180)
endforeach()
