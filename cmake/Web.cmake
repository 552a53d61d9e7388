# The browser build (the `web` preset, through Emscripten's toolchain file): the platform-free
# layers with the browser backend, linked into one page's .js and .wasm. Nothing from the host's
# include folders reaches it but the one header-only library named below.

set(WEB_SHELL_DIR ${CMAKE_SOURCE_DIR}/src/platform/web/page)

# nlohmann/json is header-only: the wasm build sees that folder and nothing else of /usr/include.
find_path(NLOHMANN_JSON_HOST_DIR nlohmann/json.hpp PATHS /usr/include NO_DEFAULT_PATH
          NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set(WEB_JSON_DIR ${CMAKE_BINARY_DIR}/json)
file(MAKE_DIRECTORY ${WEB_JSON_DIR})
file(CREATE_LINK ${NLOHMANN_JSON_HOST_DIR}/nlohmann ${WEB_JSON_DIR}/nlohmann SYMBOLIC)

file(GLOB_RECURSE WEB_SOURCES CONFIGURE_DEPENDS
  src/engine/*.cpp src/framework/*.cpp src/games/*.cpp src/scenes/*.cpp src/shell/*.cpp
  src/services/*.cpp src/platform/web/*.cpp)
# The procedural sprites and sounds are plain code next to the desktop backend that uses them.
list(APPEND WEB_SOURCES src/platform/sdl/Sprites.cpp src/platform/sdl/Synth.cpp)

add_executable(orbfall_web app/web/main.cpp ${WEB_SOURCES})
set_target_properties(orbfall_web PROPERTIES OUTPUT_NAME orbfall SUFFIX .js
  RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/site)
target_include_directories(orbfall_web PRIVATE src)
target_include_directories(orbfall_web SYSTEM PRIVATE src/platform/web/shim ${WEB_JSON_DIR})
# The engine catches what a routine throws (and logs it): exceptions stay on.
target_compile_options(orbfall_web PRIVATE -Wno-deprecated-experimental-coroutine -fexceptions)
target_compile_definitions(orbfall_web PRIVATE
  ORBFALL_VERSION="${PROJECT_VERSION}"
  ORBFALL_DATA_DIR="/data")
target_precompile_headers(orbfall_web PRIVATE <algorithm> <functional> <map> <memory> <string>
  <vector> <nlohmann/json.hpp> "${CMAKE_CURRENT_SOURCE_DIR}/src/engine/Engine.h")
target_link_options(orbfall_web PRIVATE
  -fexceptions
  -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=33554432
  -sEXPORTED_FUNCTIONS=_main,_malloc,_free
  --pre-js ${CMAKE_SOURCE_DIR}/src/platform/web/page/platform.js
  --embed-file ${CMAKE_SOURCE_DIR}/data@/data)
set_property(TARGET orbfall_web APPEND PROPERTY LINK_DEPENDS
  ${CMAKE_SOURCE_DIR}/src/platform/web/page/platform.js)

# The page folder: index.html and the fonts beside the .js and .wasm.
find_file(WEB_FONT_REGULAR DejaVuSans.ttf PATHS /usr/share/fonts/truetype/dejavu NO_DEFAULT_PATH
          NO_CMAKE_FIND_ROOT_PATH REQUIRED)
find_file(WEB_FONT_BOLD DejaVuSans-Bold.ttf PATHS /usr/share/fonts/truetype/dejavu NO_DEFAULT_PATH
          NO_CMAKE_FIND_ROOT_PATH REQUIRED)
add_custom_command(TARGET orbfall_web POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${WEB_SHELL_DIR}/index.html
          ${WEB_FONT_REGULAR} ${WEB_FONT_BOLD} $<TARGET_FILE_DIR:orbfall_web>
  VERBATIM)
