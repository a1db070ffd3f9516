# The game program itself plays its sound (the audio test scene) into SDL's disk
# driver; a checker reads the written mix back.
add_executable(audio_scene_check ${CMAKE_CURRENT_SOURCE_DIR}/audio_mix/SceneMixCheck.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/audio_mix/MixAnalysis.cpp)
target_include_directories(audio_scene_check PRIVATE ${PROJECT_SOURCE_DIR})
add_test(NAME audio.scene_disk_mix
    COMMAND ${CMAKE_COMMAND}
        -DGAME=$<TARGET_FILE:downhill> -DCHECK=$<TARGET_FILE:audio_scene_check>
        -DASSETS=${GAME_ASSET_DIR} -DMIX=${CMAKE_CURRENT_BINARY_DIR}/audio_scene_mix.raw
        -P ${CMAKE_CURRENT_SOURCE_DIR}/audio_mix/RunAudioScene.cmake)
set_tests_properties(audio.scene_disk_mix PROPERTIES
    ENVIRONMENT "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=disk;SDL_DISKAUDIOFILE=${CMAKE_CURRENT_BINARY_DIR}/audio_scene_mix.raw;ASAN_OPTIONS=detect_leaks=0"
    LABELS rendered TIMEOUT 180 COST 12)
