#pragma once

// The GL entry points: libepoxy's loader on the desktop; in the browser build the page's
// WebGL 2, which emscripten offers as OpenGL ES 3.0.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif
