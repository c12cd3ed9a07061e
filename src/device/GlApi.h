// The OpenGL entry points the renderers call: desktop GL 3.3 core through libepoxy, or OpenGL
// ES 3.0 (the browser's WebGL2) from the WebAssembly toolchain's own headers.
#pragma once

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif
