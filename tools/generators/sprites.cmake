# Sprite atlases: a small program draws them with code into Sprites/<atlas>.png + .atlas.
# Each screen's art lives in a file of its own.
add_executable(sprite_generator
    ${CMAKE_CURRENT_LIST_DIR}/../sprites/CarSprites.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../sprites/EnvironmentSprites.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../sprites/HudSprites.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../sprites/MenuSprites.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../sprites/SpriteCanvas.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../sprites/SpriteGenerator.cpp)
target_link_libraries(sprite_generator PRIVATE PkgConfig::STB)
# The gauge face is painted from the game's own band table (screens/LaunchBands.h).
target_include_directories(sprite_generator PRIVATE ${PROJECT_SOURCE_DIR})
set(SPRITE_OUTPUTS "")
foreach(atlas UI Environments Cars Menu HUD)
    list(APPEND SPRITE_OUTPUTS ${GAME_ASSET_DIR}/Sprites/${atlas}.png ${GAME_ASSET_DIR}/Sprites/${atlas}.atlas)
endforeach()
add_custom_command(
    OUTPUT ${SPRITE_OUTPUTS}
    COMMAND sprite_generator ${GAME_ASSET_DIR}/Sprites
    DEPENDS sprite_generator
    COMMENT "Drawing sprite atlases")
list(APPEND GAME_CONTENT_OUTPUTS ${SPRITE_OUTPUTS})
