# The libraries of the web build: SDL2, SDL2_mixer, Bullet and SQLite built for wasm
# by tools/web/deps.sh into GAME_WEB_PREFIX; glm, nlohmann/json and stb are header-only
# and come from Debian's own packages (only their folders are put on the include path,
# never the host's /usr/include as a whole). GL is WebGL 2 through emscripten's GLES 3.
set(GAME_WEB_PREFIX "" CACHE PATH "Where tools/web/deps.sh installed the wasm libraries")
if(NOT EXISTS "${GAME_WEB_PREFIX}/lib/libSDL2.a")
    message(FATAL_ERROR "GAME_WEB_PREFIX (${GAME_WEB_PREFIX}) holds no wasm libraries: build through tools/web.sh")
endif()

set(web_headers ${CMAKE_BINARY_DIR}/web-headers)
file(MAKE_DIRECTORY ${web_headers})
foreach(folder glm nlohmann stb)
    if(NOT EXISTS ${web_headers}/${folder})
        file(CREATE_LINK /usr/include/${folder} ${web_headers}/${folder} SYMBOLIC)
    endif()
endforeach()

function(web_library name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "INTERFACE_INCLUDE_DIRECTORIES;INTERFACE_LINK_LIBRARIES")
    add_library(${name} INTERFACE IMPORTED GLOBAL)
    if(arg_INTERFACE_INCLUDE_DIRECTORIES)
        set_property(TARGET ${name} PROPERTY INTERFACE_INCLUDE_DIRECTORIES ${arg_INTERFACE_INCLUDE_DIRECTORIES})
    endif()
    if(arg_INTERFACE_LINK_LIBRARIES)
        set_property(TARGET ${name} PROPERTY INTERFACE_LINK_LIBRARIES ${arg_INTERFACE_LINK_LIBRARIES})
    endif()
endfunction()
set(web_lib ${GAME_WEB_PREFIX}/lib)
web_library(SDL2::SDL2 INTERFACE_INCLUDE_DIRECTORIES "${GAME_WEB_PREFIX}/include/SDL2"
    INTERFACE_LINK_LIBRARIES "${web_lib}/libSDL2.a")
web_library(SDL2_mixer::SDL2_mixer INTERFACE_INCLUDE_DIRECTORIES "${GAME_WEB_PREFIX}/include/SDL2"
    INTERFACE_LINK_LIBRARIES "${web_lib}/libSDL2_mixer.a" SDL2::SDL2)
web_library(PkgConfig::BULLET INTERFACE_INCLUDE_DIRECTORIES "${GAME_WEB_PREFIX}/include/bullet"
    INTERFACE_LINK_LIBRARIES "${web_lib}/libBulletDynamics.a" "${web_lib}/libBulletCollision.a" "${web_lib}/libLinearMath.a")
web_library(SQLite::SQLite3 INTERFACE_INCLUDE_DIRECTORIES "${GAME_WEB_PREFIX}/include"
    INTERFACE_LINK_LIBRARIES "${web_lib}/libsqlite3.a")
web_library(glm::glm INTERFACE_INCLUDE_DIRECTORIES "${web_headers}")
web_library(nlohmann_json::nlohmann_json INTERFACE_INCLUDE_DIRECTORIES "${web_headers}")
web_library(PkgConfig::STB INTERFACE_INCLUDE_DIRECTORIES "${web_headers}")
# <epoxy/gl.h> and <coroutine> stand-ins (see the files in that folder).
web_library(PkgConfig::EPOXY INTERFACE_INCLUDE_DIRECTORIES "${PROJECT_SOURCE_DIR}/platform/host/web/compat")
web_library(Threads::Threads)
if(GAME_TESTS)
    web_library(GTest::gtest INTERFACE_INCLUDE_DIRECTORIES "${GAME_WEB_PREFIX}/include"
        INTERFACE_LINK_LIBRARIES "${web_lib}/libgtest.a")
    web_library(GTest::gmock INTERFACE_INCLUDE_DIRECTORIES "${GAME_WEB_PREFIX}/include"
        INTERFACE_LINK_LIBRARIES "${web_lib}/libgmock.a" GTest::gtest)
    include(GoogleTest)
    # A build with the tests is for node: the tests read the assets and write their
    # temporary files on the machine's own file system, and end with their exit code.
    add_link_options(-sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1 -sALLOW_MEMORY_GROWTH=1 -sMAX_WEBGL_VERSION=2
        -sINITIAL_MEMORY=64MB)
endif()

# Exceptions on: the game's JSON error paths catch parse errors (without this, a broken
# asset would abort the game). Every file sees the <coroutine> stand-in.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
include_directories(BEFORE SYSTEM ${PROJECT_SOURCE_DIR}/platform/host/web/compat)
# CMake has no whole-archive feature for this platform: the linker's own flags.
set(CMAKE_CXX_LINK_LIBRARY_USING_WHOLE_ARCHIVE "-Wl,--whole-archive" "<LIBRARY>" "-Wl,--no-whole-archive")
set(CMAKE_CXX_LINK_LIBRARY_USING_WHOLE_ARCHIVE_SUPPORTED TRUE)
