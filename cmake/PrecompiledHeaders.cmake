# Precompiled headers for quicker full builds (GAME_PCH=ON; CI builds with them).
# Every library and program of the project with a few sources or more gets the
# standard and glm headers most files include; those that link GoogleTest get its
# header too. A file that forgets one of these includes still compiles here: builds
# without GAME_PCH (the usual development build) catch that.
set(GAME_PCH_HEADERS <algorithm> <cmath> <coroutine> <cstdint> <filesystem> <functional> <map>
    <memory> <optional> <set> <string> <string_view> <unordered_map> <vector>
    <glm/glm.hpp> <glm/gtc/quaternion.hpp>)
# A header precompiled for one or two files costs about what it saves.
set(GAME_PCH_MIN_SOURCES 4)

function(game_collect_targets dir out)
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    foreach(sub ${subdirs})
        game_collect_targets(${sub} more)
        list(APPEND targets ${more})
    endforeach()
    set(${out} ${targets} PARENT_SCOPE)
endfunction()

game_collect_targets(${PROJECT_SOURCE_DIR} game_all_targets)
foreach(target ${game_all_targets})
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|OBJECT_LIBRARY)$")
        continue()
    endif()
    get_target_property(sources ${target} SOURCES)
    list(FILTER sources INCLUDE REGEX "\\.cpp$")
    list(LENGTH sources count)
    if(count LESS GAME_PCH_MIN_SOURCES)
        continue()
    endif()
    set(headers ${GAME_PCH_HEADERS})
    get_target_property(libs ${target} LINK_LIBRARIES)
    if(libs AND "GTest::gtest" IN_LIST libs)
        list(APPEND headers <gtest/gtest.h>)
    endif()
    target_precompile_headers(${target} PRIVATE ${headers})
endforeach()
