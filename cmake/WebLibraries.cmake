# The browser build's libraries, under the names the desktop build finds them by.
# STAIRHOP_WEB_DEPS is the prefix scripts/build-web fills: SDL2, SDL2_mixer, zlib and stb built
# for the browser, and host-headers/ with one link per header-only library.
set(STAIRHOP_WEB_DEPS "" CACHE PATH "Prefix holding the libraries built for the browser")
if(NOT STAIRHOP_WEB_DEPS OR NOT EXISTS ${STAIRHOP_WEB_DEPS}/lib/libSDL2.a)
  message(FATAL_ERROR "the browser build needs STAIRHOP_WEB_DEPS; use scripts/build-web")
endif()
set(web_headers ${STAIRHOP_WEB_DEPS}/host-headers)

function(stairhop_web_library name)
  cmake_parse_arguments(ARG "" "" "INCLUDES;LIBS" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${ARG_INCLUDES}"
    INTERFACE_LINK_LIBRARIES "${ARG_LIBS}")
endfunction()

stairhop_web_library(PkgConfig::SDL2 INCLUDES ${STAIRHOP_WEB_DEPS}/include/SDL2
  LIBS ${STAIRHOP_WEB_DEPS}/lib/libSDL2.a)
stairhop_web_library(PkgConfig::SDL2_MIXER INCLUDES ${STAIRHOP_WEB_DEPS}/include/SDL2
  LIBS ${STAIRHOP_WEB_DEPS}/lib/libSDL2_mixer.a)
# WebGL 2 is OpenGL ES 3.0: a small epoxy/gl.h over emscripten's own GLES 3 header.
stairhop_web_library(PkgConfig::EPOXY INCLUDES ${CMAKE_SOURCE_DIR}/src/engine/backends/web/include)
stairhop_web_library(PkgConfig::STB INCLUDES ${web_headers}/stb ${web_headers}
  LIBS ${STAIRHOP_WEB_DEPS}/lib/libstb.a)
stairhop_web_library(ZLIB::ZLIB INCLUDES ${STAIRHOP_WEB_DEPS}/include
  LIBS ${STAIRHOP_WEB_DEPS}/lib/libz.a)
stairhop_web_library(nlohmann_json::nlohmann_json INCLUDES ${web_headers})
stairhop_web_library(glm::glm INCLUDES ${web_headers})
stairhop_web_library(CLI11::CLI11 INCLUDES ${web_headers})

# libc++ 13 lacks a few C++20 pieces the game uses (see include/ of the web backend).
include_directories(BEFORE SYSTEM ${CMAKE_SOURCE_DIR}/src/engine/backends/web/include)
# Smaller than -O1 by more than half, and the wasm is what a phone downloads. Exceptions are
# WebAssembly's own: the JSON and command line parsers throw.
set(CMAKE_CXX_FLAGS_RELEASE "-Os -DNDEBUG")
set(CMAKE_C_FLAGS_RELEASE "-Os -DNDEBUG")
# The compiler takes the shim's std names for the experimental ones, and says so.
add_compile_options(-fwasm-exceptions -Wno-deprecated-experimental-coroutine)
add_link_options(-fwasm-exceptions)
