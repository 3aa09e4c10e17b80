// ShimErrors: the GL errors the shim raises itself (stack overflow, calls it
// does not carry), folded into glGetError with the browser's own, and the
// switches the tests flip to prove a comparison can fail.
// It does not log every error: each distinct message is printed once.
#pragma once

#include <GL/gl.h>

void shimError(GLenum error, const char* what);

// A deliberate fault for the stills test's negative control: the normal
// matrix goes to the shaders transposed.
extern bool gTransposeNormalMatrix;
