# The game's sound clips, synthesised by tools/sounds into the asset folder.
add_executable(sound_generator
    ${CMAKE_CURRENT_LIST_DIR}/../sounds/SoundGenerator.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../sounds/SoundRecipes.cpp)

set(SOUND_CLIP_NAMES
    Accept BuyButton Coin Decline Win Lose Random GetSkin Finish_Cheer Finish_Hole_01
    Hit Explode_01 Unlocking Boost Portal_Enter Portal_Exit Car Tire)
set(SOUND_CLIP_DIR ${GAME_ASSET_DIR}/Audio/SFX)
set(SOUND_CLIP_FILES)
foreach(clip ${SOUND_CLIP_NAMES})
    list(APPEND SOUND_CLIP_FILES ${SOUND_CLIP_DIR}/${clip}.wav)
endforeach()

add_custom_command(
    OUTPUT ${SOUND_CLIP_FILES}
    COMMAND sound_generator ${SOUND_CLIP_DIR}
    DEPENDS sound_generator
    COMMENT "Synthesising the sound clips")
list(APPEND GAME_CONTENT_OUTPUTS ${SOUND_CLIP_FILES})
