# Effect sprites: a small program draws them into Sprites/VFX.png + .atlas.
add_executable(effect_textures ${CMAKE_CURRENT_SOURCE_DIR}/vfx/EffectTextures.cpp)
target_link_libraries(effect_textures PRIVATE PkgConfig::STB)
set(VFX_OUTPUTS ${GAME_ASSET_DIR}/Sprites/VFX.png ${GAME_ASSET_DIR}/Sprites/VFX.atlas)
add_custom_command(
    OUTPUT ${VFX_OUTPUTS}
    COMMAND effect_textures ${GAME_ASSET_DIR}/Sprites
    DEPENDS effect_textures
    COMMENT "Drawing effect sprites")
list(APPEND GAME_CONTENT_OUTPUTS ${VFX_OUTPUTS})
