# The browser build's page: stairhop.html with its .js, .wasm and .data (the designer data and
# the fonts, at the paths the game reads them from).
set_target_properties(stairhop PROPERTIES SUFFIX ".html")
set(web_dir ${CMAKE_SOURCE_DIR}/src/engine/backends/web)
set(Font_REGULAR /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)
set(Font_BOLD /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
# -Og is not an optimization level emcc knows.
set_source_files_properties(${CMAKE_SOURCE_DIR}/src/app/AppOptions.cpp PROPERTIES
  COMPILE_OPTIONS -Os)
target_link_options(stairhop PRIVATE
  -sENVIRONMENT=web
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1
  -sEXIT_RUNTIME=0
  # The page is small; Debian's emcc fails calling its HTML minifier.
  -sMINIFY_HTML=0
  # SDL's sound calls these two of emscripten's JavaScript helpers.
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${web_dir}/sdl-helpers.txt
  -sEXPORTED_RUNTIME_METHODS=ccall,UTF8ToString
  -lidbfs.js
  "SHELL:--shell-file ${web_dir}/shell.html"
  "SHELL:--pre-js ${web_dir}/page.js"
  # Options given twice are merged by CMake unless each pair is kept whole.
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/data@/data"
  "SHELL:--preload-file ${Font_REGULAR}@${Font_REGULAR}"
  "SHELL:--preload-file ${Font_BOLD}@${Font_BOLD}")
set_property(TARGET stairhop APPEND PROPERTY LINK_DEPENDS ${web_dir}/shell.html ${web_dir}/page.js)
