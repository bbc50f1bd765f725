# SPDX-License-Identifier: Apache-2.0
# The libraries of the browser build, as tools/web/build-deps.sh builds them from Debian's source
# packages (zlib, libpng, pugixml) and Debian's nlohmann-json headers, under one prefix.
set(ZB_WEB_DEPS "${CMAKE_SOURCE_DIR}/build/web-deps/prefix" CACHE PATH
    "Prefix of the WebAssembly libraries built by tools/web/build-deps.sh")
if(NOT EXISTS "${ZB_WEB_DEPS}/lib/libpng16.a" OR NOT EXISTS "${ZB_WEB_DEPS}/lib/libpugixml.a")
  message(FATAL_ERROR "No WebAssembly libraries in ${ZB_WEB_DEPS}: run tools/web/build-deps.sh "
                      "${CMAKE_SOURCE_DIR}/build/web-deps (scripts/setup web does)")
endif()

add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json INTERFACE "${ZB_WEB_DEPS}/include")

add_library(ZLIB::ZLIB STATIC IMPORTED)
set_target_properties(ZLIB::ZLIB PROPERTIES IMPORTED_LOCATION "${ZB_WEB_DEPS}/lib/libz.a"
                      INTERFACE_INCLUDE_DIRECTORIES "${ZB_WEB_DEPS}/include")
add_library(PNG::PNG STATIC IMPORTED)
set_target_properties(PNG::PNG PROPERTIES IMPORTED_LOCATION "${ZB_WEB_DEPS}/lib/libpng16.a"
                      INTERFACE_INCLUDE_DIRECTORIES "${ZB_WEB_DEPS}/include"
                      INTERFACE_LINK_LIBRARIES ZLIB::ZLIB)
add_library(zb_pugixml STATIC IMPORTED)
set_target_properties(zb_pugixml PROPERTIES IMPORTED_LOCATION "${ZB_WEB_DEPS}/lib/libpugixml.a"
                      INTERFACE_INCLUDE_DIRECTORIES "${ZB_WEB_DEPS}/include")
# GLES2 comes with emscripten (WebGL 1).
add_library(zb_gles INTERFACE)

# The game's code reports bad data files with exceptions: keep them catchable in WebAssembly.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
