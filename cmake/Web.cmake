# The browser build (the `web` preset, through Emscripten's toolchain file): the same source
# layers as the desktop (cmake/Layers.cmake) with the browser backend under them, linked into one
# page's .js and .wasm. Every game of the catalogue comes with the scenario layer that holds it.
# Nothing from the host's include folders reaches the build but the one header-only library
# named below.

# nlohmann/json is header-only: the wasm build sees that folder and nothing else of /usr/include.
find_path(NLOHMANN_JSON_HOST_DIR nlohmann/json.hpp PATHS /usr/include NO_DEFAULT_PATH
          NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set(WEB_JSON_DIR ${CMAKE_BINARY_DIR}/json)
file(MAKE_DIRECTORY ${WEB_JSON_DIR})
if(NOT IS_SYMLINK ${WEB_JSON_DIR}/nlohmann)
  file(CREATE_LINK ${NLOHMANN_JSON_HOST_DIR}/nlohmann ${WEB_JSON_DIR}/nlohmann SYMBOLIC)
endif()

# The page's first visit waits for the whole .wasm, so the build is made for size: optimised
# for size (ORBFALL_WEB_OPTIMIZE, -Oz by default; -Os gives 1 % more, -O3 a fifth more, and the
# app's frame about 15 % faster than -Oz), the whole program seen at link time (-flto: code no
# entry point reaches goes, small functions fold across files), the browser's own exceptions
# instead of calls out to JavaScript around every call that may throw, no names in the .wasm,
# and none of the scenario scripts' board writers (ORBFALL_NO_BOTS; the bots stay: they play replays).
set(ORBFALL_WEB_OPTIMIZE "-Oz" CACHE STRING "The browser build's optimisation flag")
set(CMAKE_C_FLAGS_RELEASE "${ORBFALL_WEB_OPTIMIZE} -DNDEBUG")
set(CMAKE_CXX_FLAGS_RELEASE "${ORBFALL_WEB_OPTIMIZE} -DNDEBUG")
option(ORBFALL_WEB_LTO "The browser build links with -flto" ON)
if(ORBFALL_WEB_LTO)
  set(WEB_LTO -flto)
endif()

# What every layer compiles with here: the json folder, the header that gives the toolchain's
# experimental coroutines their standard names, and exceptions (the engine catches what a
# routine throws and logs it), the browser's own (WebAssembly exception handling).
add_library(orbfall_web_toolchain INTERFACE)
target_include_directories(orbfall_web_toolchain SYSTEM INTERFACE
  ${WEB_JSON_DIR} ${CMAKE_SOURCE_DIR}/src/platform/web/shim)
target_compile_definitions(orbfall_web_toolchain INTERFACE ORBFALL_NO_BOTS)
target_compile_options(orbfall_web_toolchain INTERFACE
  -Wno-deprecated-experimental-coroutine -fwasm-exceptions ${WEB_LTO})
target_link_options(orbfall_web_toolchain INTERFACE -fwasm-exceptions ${WEB_LTO})

include(cmake/Layers.cmake)

file(GLOB ORBFALL_RULES_FOLDERS LIST_DIRECTORIES true CONFIGURE_DEPENDS
     RELATIVE "${PROJECT_SOURCE_DIR}/src" "${PROJECT_SOURCE_DIR}/src/games/*/rules")
list(SORT ORBFALL_RULES_FOLDERS)

#            layer          folders under src/       links
orbfall_layer(rules         NO_PCH FOLDERS rules ${ORBFALL_RULES_FOLDERS} LINKS orbfall_web_toolchain)
orbfall_layer(engine        FOLDERS engine            LINKS orbfall_rules orbfall_web_toolchain)
orbfall_layer(services      FOLDERS services          LINKS orbfall_engine)
orbfall_layer(framework     FOLDERS framework         LINKS orbfall_services)
orbfall_layer(games         FOLDERS games SKIP rules  LINKS orbfall_framework)
orbfall_layer(shell         FOLDERS shell             LINKS orbfall_games)
orbfall_layer(scenes        FOLDERS scenes            LINKS orbfall_shell)
orbfall_layer(scenario      FOLDERS scenario          LINKS orbfall_scenes)
# The browser backend, with the plain parts of the other backends it shares: the preference
# store over text storage, and the procedural sprites and sounds of platform/shared. Those files
# are reached one by one (not their folders, whose other files need SQLite or zlib).
orbfall_layer(platform_web  FOLDERS platform/web      LINKS orbfall_services)
orbfall_layer_checks()

set(WEB_SHARED_ROOT ${ORBFALL_LAYER_ROOT}/platform_web_shared)
foreach(header platform/store/TextStore.h platform/shared/Sprites.h platform/shared/Synth.h
               platform/shared/Lru.h platform/shared/PngWriter.h)
  get_filename_component(dir ${WEB_SHARED_ROOT}/${header} DIRECTORY)
  file(MAKE_DIRECTORY ${dir})
  if(NOT IS_SYMLINK ${WEB_SHARED_ROOT}/${header})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/${header} ${WEB_SHARED_ROOT}/${header} SYMBOLIC)
  endif()
endforeach()
target_sources(orbfall_platform_web PRIVATE src/platform/store/TextStore.cpp
  src/platform/shared/Sprites.cpp src/platform/shared/Synth.cpp)
target_include_directories(orbfall_platform_web PUBLIC ${WEB_SHARED_ROOT})

target_compile_definitions(orbfall_engine PUBLIC
  ORBFALL_VERSION="${PROJECT_VERSION}"
  ORBFALL_DATA_DIR="/data")

set(WEB_PAGE_DIR ${CMAKE_SOURCE_DIR}/src/platform/web/page)
add_executable(orbfall_web app/web/main.cpp)
target_link_libraries(orbfall_web PRIVATE orbfall_scenario orbfall_platform_web)
set_target_properties(orbfall_web PROPERTIES OUTPUT_NAME orbfall SUFFIX .js
  RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/app)
# The themes and the English texts are packed into the .wasm (read from /data at start); the other
# languages are files of the site (scripts/make-site.py) that the page loads when the app speaks
# them.
target_link_options(orbfall_web PRIVATE
  -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=33554432
  -sEXPORTED_FUNCTIONS=_main,_malloc,_free
  --pre-js ${WEB_PAGE_DIR}/platform.js
  "SHELL:--embed-file ${CMAKE_SOURCE_DIR}/data/themes@/data/themes"
  "SHELL:--embed-file ${CMAKE_SOURCE_DIR}/data/locales/en@/data/locales/en")
set_property(TARGET orbfall_web APPEND PROPERTY LINK_DEPENDS ${WEB_PAGE_DIR}/platform.js)

# The site (build/web/site): the page, the .js and .wasm, the fonts cut down to the glyphs of
# the app's texts, the icons, the manifest and the service worker, each file with its .br and
# .gz beside it (scripts/make-site.py). The icons are drawn by the desktop build of the app.
find_file(WEB_FONT_REGULAR DejaVuSans.ttf PATHS /usr/share/fonts/truetype/dejavu NO_DEFAULT_PATH
          NO_CMAKE_FIND_ROOT_PATH REQUIRED)
find_file(WEB_FONT_BOLD DejaVuSans-Bold.ttf PATHS /usr/share/fonts/truetype/dejavu NO_DEFAULT_PATH
          NO_CMAKE_FIND_ROOT_PATH REQUIRED)
# Debian's own Python, which has the font tools and brotli.
find_program(WEB_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set(ORBFALL_ICON_TOOL ${CMAKE_SOURCE_DIR}/build/release/orbfall CACHE FILEPATH
    "The desktop orbfall that draws the web app's icons (--icon)")
file(GLOB_RECURSE WEB_LOCALES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/locales/*.json)
if(EXISTS ${ORBFALL_ICON_TOOL})
  set(ORBFALL_ICON_TOOL_EXISTS ON)
endif()
set(WEB_SITE_STAMP ${CMAKE_BINARY_DIR}/site.stamp)
add_custom_command(OUTPUT ${WEB_SITE_STAMP}
  COMMAND ${WEB_PYTHON} ${CMAKE_SOURCE_DIR}/scripts/make-site.py
          --app ${CMAKE_BINARY_DIR}/app --page ${WEB_PAGE_DIR} --data ${CMAKE_SOURCE_DIR}/data
          --src ${CMAKE_SOURCE_DIR}/src --font ${WEB_FONT_REGULAR} --font ${WEB_FONT_BOLD}
          --icon-tool ${ORBFALL_ICON_TOOL} --version ${PROJECT_VERSION}
          --out ${CMAKE_BINARY_DIR}/site
  COMMAND ${CMAKE_COMMAND} -E touch ${WEB_SITE_STAMP}
  DEPENDS orbfall_web ${CMAKE_SOURCE_DIR}/scripts/make-site.py ${WEB_PAGE_DIR}/index.html
          ${WEB_PAGE_DIR}/sw.js ${WEB_LOCALES} ${WEB_FONT_REGULAR} ${WEB_FONT_BOLD}
          $<$<BOOL:${ORBFALL_ICON_TOOL_EXISTS}>:${ORBFALL_ICON_TOOL}>
  COMMENT "Assembling the web app in build/web/site"
  VERBATIM)
add_custom_target(orbfall_site ALL DEPENDS ${WEB_SITE_STAMP})
