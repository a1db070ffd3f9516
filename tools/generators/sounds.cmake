# The game's sound clips, synthesised by tools/sounds into the asset folder.
add_executable(sound_generator
    ${CMAKE_CURRENT_LIST_DIR}/../sounds/SoundGenerator.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../sounds/SoundRecipes.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../sounds/MusicRecipes.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../sounds/ImaAdpcm.cpp)
# The encoder shares its step with the game's decoder.
target_include_directories(sound_generator PRIVATE ${PROJECT_SOURCE_DIR})
# The music is long: synthesised with optimisation even in a debug build. Its own
# optimisation level does not match a precompiled header made for the target's, so it
# goes without one.
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/../sounds/MusicRecipes.cpp PROPERTIES
    COMPILE_OPTIONS -O2 SKIP_PRECOMPILE_HEADERS ON)

set(SOUND_CLIP_NAMES
    Accept BuyButton Coin Decline Win Lose Random GetSkin Finish_Cheer Finish_Hole_01
    Hit Explode_01 Unlocking Boost Portal_Enter Portal_Exit Car Tire)
set(SOUND_CLIP_DIR ${GAME_ASSET_DIR}/Audio/SFX)
set(SOUND_CLIP_FILES)
foreach(clip ${SOUND_CLIP_NAMES})
    list(APPEND SOUND_CLIP_FILES ${SOUND_CLIP_DIR}/${clip}.wav)
endforeach()

# The menu's track and one per theme, in stage order.
set(MUSIC_TRACK_NAMES Menu Desert Beach Jungle Snow Mountain)
set(MUSIC_TRACK_DIR ${GAME_ASSET_DIR}/Audio/Music)
foreach(track ${MUSIC_TRACK_NAMES})
    list(APPEND SOUND_CLIP_FILES ${MUSIC_TRACK_DIR}/${track}.wav)
endforeach()

add_custom_command(
    OUTPUT ${SOUND_CLIP_FILES}
    COMMAND sound_generator ${SOUND_CLIP_DIR} ${MUSIC_TRACK_DIR}
    DEPENDS sound_generator
    COMMENT "Synthesising the sound clips")
list(APPEND GAME_CONTENT_OUTPUTS ${SOUND_CLIP_FILES})
