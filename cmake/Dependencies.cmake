# Debian packages, installed by scripts/setup-deps.sh.

set(THREADS_PREFER_PTHREAD_FLAG ON)
find_package(Threads REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(OPENAL REQUIRED IMPORTED_TARGET openal)
pkg_check_modules(MPG123 REQUIRED IMPORTED_TARGET libmpg123)
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
find_package(OpenGL REQUIRED)
find_package(PNG REQUIRED)
find_package(JPEG REQUIRED)
find_package(ZLIB REQUIRED)

add_library(orv_platform_deps INTERFACE)
target_link_libraries(orv_platform_deps INTERFACE
    PkgConfig::SDL2 PkgConfig::OPENAL PkgConfig::MPG123 PkgConfig::FREETYPE PkgConfig::FONTCONFIG
    OpenGL::GL PNG::PNG JPEG::JPEG ZLIB::ZLIB)

if(NOT ORV_FUZZ)
    find_package(GTest REQUIRED)
    find_package(benchmark REQUIRED)
    # The MP3 encoder of the sample content's music (tools only; the client decodes with mpg123).
    pkg_check_modules(LAME REQUIRED IMPORTED_TARGET lame)
endif()
