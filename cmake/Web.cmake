# The web build's dependencies. scripts/web.sh builds SDL2 and Bullet from Debian's source packages
# with Emscripten into HATCHWAY_WEB_PREFIX and links the header-only libraries (fmt, JSON, Boost,
# stb) from the system into HATCHWAY_WEB_PREFIX/include/system, so the system's own C headers never
# reach the Emscripten compiler.
set(HATCHWAY_WEB_PREFIX "$ENV{HOME}/.cache/hatchway-web/prefix" CACHE PATH "SDL2 and Bullet built for the web")
set(HATCHWAY_WEB_INCLUDE "${HATCHWAY_WEB_PREFIX}/include/system")
if(NOT EXISTS "${HATCHWAY_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "No web build of SDL2 in ${HATCHWAY_WEB_PREFIX}: run scripts/web.sh")
endif()

set(HATCHWAY_TESTS OFF CACHE BOOL "" FORCE)
set(HATCHWAY_BENCH OFF CACHE BOOL "" FORCE)

add_library(fmt::fmt INTERFACE IMPORTED)
target_include_directories(fmt::fmt SYSTEM INTERFACE "${HATCHWAY_WEB_INCLUDE}")
target_compile_definitions(fmt::fmt INTERFACE FMT_HEADER_ONLY=1)
add_library(Boost::headers INTERFACE IMPORTED)
target_include_directories(Boost::headers SYSTEM INTERFACE "${HATCHWAY_WEB_INCLUDE}")
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE "${HATCHWAY_WEB_INCLUDE}")
add_library(Threads::Threads INTERFACE IMPORTED)

# One thread, WebGL 2 through the GLES 3 headers, the browser's OpenAL, SDL2 and Bullet.
add_library(hatchway_web_deps INTERFACE)
target_include_directories(hatchway_web_deps SYSTEM INTERFACE
  "${HATCHWAY_WEB_PREFIX}/include/SDL2" "${HATCHWAY_WEB_PREFIX}/include/bullet")
target_link_libraries(hatchway_web_deps INTERFACE
  "${HATCHWAY_WEB_PREFIX}/lib/libSDL2.a"
  "${HATCHWAY_WEB_PREFIX}/lib/libBulletDynamics.a"
  "${HATCHWAY_WEB_PREFIX}/lib/libBulletCollision.a"
  "${HATCHWAY_WEB_PREFIX}/lib/libLinearMath.a"
  nlohmann_json::nlohmann_json openal)

# Link settings of the page's program and the files it ships: the .js, the .wasm, the packed
# assets and fonts (.data) and our own index.html.
function(hatchway_web_package target)
  set_target_properties(${target} PROPERTIES SUFFIX ".js")
  target_link_options(${target} PRIVATE
    "SHELL:-s USE_WEBGL2=1" "SHELL:-s MIN_WEBGL_VERSION=2" "SHELL:-s MAX_WEBGL_VERSION=2"
    "SHELL:-s ALLOW_MEMORY_GROWTH=1" "SHELL:-s INITIAL_MEMORY=64MB"
    "SHELL:-s EXPORTED_RUNTIME_METHODS=['FS','callMain']" "SHELL:-s FORCE_FILESYSTEM=1"
    "SHELL:-s INVOKE_RUN=0" "SHELL:-s EXIT_RUNTIME=0" "SHELL:-s ENVIRONMENT=web"
    "-lidbfs.js" "-lopenal"
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
    "SHELL:--preload-file ${CMAKE_BINARY_DIR}/fonts@/fonts"
    "SHELL:--exclude-file *.png.import")
  # The packed data is written by the link, so a changed asset links again.
  file(GLOB_RECURSE packed CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/assets/*" "${CMAKE_BINARY_DIR}/fonts/*")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${packed})
  add_custom_command(OUTPUT "${CMAKE_BINARY_DIR}/index.html"
    COMMAND ${CMAKE_COMMAND} -E copy "${CMAKE_SOURCE_DIR}/web/index.html" "${CMAKE_BINARY_DIR}/index.html"
    DEPENDS "${CMAKE_SOURCE_DIR}/web/index.html")
  add_custom_target(${target}_page ALL DEPENDS "${CMAKE_BINARY_DIR}/index.html")
endfunction()

# Component types register themselves from static initialisers, so the libraries link whole; the
# platform file of this CMake does not define the feature for wasm-ld, which supports it.
set(CMAKE_CXX_LINK_LIBRARY_USING_WHOLE_ARCHIVE "LINKER:--whole-archive" "<LINK_ITEM>" "LINKER:--no-whole-archive")
set(CMAKE_CXX_LINK_LIBRARY_USING_WHOLE_ARCHIVE_SUPPORTED TRUE)

# A hook's exception is logged and the frame goes on, so the web build catches exceptions too.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

# A routine that ends resumes the one awaiting it by a tail call (symmetric transfer), which needs
# WebAssembly's tail calls (every current browser has them). The library's coroutine types are the
# experimental ones (web-include/coroutine), which the compiler reports as deprecated.
add_compile_options(-mtail-call -Wno-deprecated-experimental-coroutine)
add_link_options(-mtail-call)

# Standard headers the web's standard library lacks under their C++20 names.
include_directories(BEFORE SYSTEM "${CMAKE_CURRENT_LIST_DIR}/web-include")
