#pragma once
// The browser build draws through WebGL 2, which is OpenGL ES 3.0: emscripten's own header
// declares its functions, and the two questions the window asks of epoxy have fixed answers.
#include <GLES3/gl3.h>

inline int epoxy_gl_version() {
    return 30;
}

inline bool epoxy_is_desktop_gl() {
    return false;
}
