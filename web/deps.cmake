# The browser build's libraries, under the names the desktop build finds them by: SDL2,
# SDL2_mixer, Bullet and SQLite from tools/web/build_deps.sh (TRAILPARK_WEB_PREFIX), the
# header-only ones from their Debian packages (only their own folders, never /usr/include as a
# whole, which holds the desktop's C library), GL from emscripten itself.
if(NOT TRAILPARK_WEB_PREFIX OR NOT EXISTS ${TRAILPARK_WEB_PREFIX}/lib/libSDL2.a)
    message(FATAL_ERROR "the browser build needs -DTRAILPARK_WEB_PREFIX=<prefix of "
        "tools/web/build_deps.sh>; ./run web sets it")
endif()
set(web_prefix ${TRAILPARK_WEB_PREFIX})
set(web_headers ${CMAKE_BINARY_DIR}/debian-headers)
foreach(dir glm nlohmann tweeny stb)
    if(NOT EXISTS /usr/include/${dir})
        message(FATAL_ERROR "/usr/include/${dir} is missing: install tools/debian-packages.txt")
    endif()
    file(MAKE_DIRECTORY ${web_headers})
    file(CREATE_LINK /usr/include/${dir} ${web_headers}/${dir} SYMBOLIC)
endforeach()

function(web_import name)  # name, include dirs..., LIBS libraries...
    cmake_parse_arguments(W "" "" "INCLUDES;LIBS" ${ARGN})
    add_library(${name} INTERFACE IMPORTED GLOBAL)
    target_include_directories(${name} SYSTEM INTERFACE ${W_INCLUDES})
    target_link_libraries(${name} INTERFACE ${W_LIBS})
endfunction()

web_import(SQLite::SQLite3 INCLUDES ${web_prefix}/include LIBS ${web_prefix}/lib/libsqlite3.a)
web_import(glm::glm INCLUDES ${web_headers})
web_import(nlohmann_json::nlohmann_json INCLUDES ${web_headers})
web_import(PkgConfig::SDL2 INCLUDES ${web_prefix}/include/SDL2 ${web_prefix}/include
    LIBS ${web_prefix}/lib/libSDL2_mixer.a ${web_prefix}/lib/libSDL2.a)
web_import(PkgConfig::EPOXY)
set(BULLET_INCLUDE_DIRS ${web_prefix}/include/bullet ${web_headers})
set(BULLET_LIBRARIES ${web_prefix}/lib/libBulletDynamics.a ${web_prefix}/lib/libBulletCollision.a
    ${web_prefix}/lib/libLinearMath.a)
# stb is included as <stb_truetype.h> beside the other folders.
set(TRAILPARK_STB_INCLUDE ${web_headers}/stb)

# libc++ 13's coroutines are still the experimental ones, which clang 14 warns of at each use.
add_compile_options(-Wno-deprecated-experimental-coroutine)
# EM_ASM names its arguments $0, $1, ...
add_compile_options(-Wno-dollar-in-identifier-extension)
