# The fifty stages and twenty-five shortcut pieces, built by tools/stages from one
# recipe per stage (tools/stages/recipes/*.recipe) into Prefabs/, Meshes/ and Materials/.
add_executable(stage_generator
    ${CMAKE_CURRENT_LIST_DIR}/../stages/StageGenerator.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../stages/Recipe.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../stages/Theme.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../stages/TrackLayout.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../stages/Terrain.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../stages/TrackMesh.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../stages/Scenery.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../stages/Props.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../stages/MeshBuilder.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../stages/StageWriter.cpp
    ${PROJECT_SOURCE_DIR}/platform/data/MeshCodec.cpp)
target_link_libraries(stage_generator PRIVATE glm::glm nlohmann_json::nlohmann_json)
# The meshes are written in the engine's own compact form, by the engine's own code.
target_include_directories(stage_generator PRIVATE ${PROJECT_SOURCE_DIR})
# The generator is run at every build: keep it quick even in a debug build.
target_compile_options(stage_generator PRIVATE $<$<CONFIG:Debug>:-O1>)

file(GLOB STAGE_RECIPES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/../stages/recipes/*.recipe)
set(STAGE_OUTPUTS ${GAME_ASSET_DIR}/Materials/Stage/Vertex.mat.json)
foreach(n RANGE 1 50)
    list(APPEND STAGE_OUTPUTS ${GAME_ASSET_DIR}/Prefabs/Stages/Stage${n}.json)
endforeach()
foreach(theme Desert Beach Jungle Snow Mountain)
    foreach(n RANGE 1 5)
        list(APPEND STAGE_OUTPUTS ${GAME_ASSET_DIR}/Prefabs/Shortcut/Shortcut_${theme}_0${n}.json)
    endforeach()
endforeach()
add_custom_command(
    OUTPUT ${STAGE_OUTPUTS}
    COMMAND stage_generator ${CMAKE_CURRENT_LIST_DIR}/../stages/recipes ${GAME_ASSET_DIR}
    DEPENDS stage_generator ${STAGE_RECIPES} ${HAND_ASSET_STAMP}
    COMMENT "Building the stages and shortcut pieces")
list(APPEND GAME_CONTENT_OUTPUTS ${STAGE_OUTPUTS})
