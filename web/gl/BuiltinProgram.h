// BuiltinProgram: what the fixed-function pipeline draws for program 0 in
// this engine: the vertex colour (clamped, as GL clamps it), optionally
// modulated by or replaced with the 2D texture of unit 0 through the texture
// matrix. That covers the loading bar, the overlay and the plain drawings;
// there is no lighting, fog or alpha test (they are never on for program 0).
#pragma once

#include <GL/gl.h>

// The program, made on first use (links through the shim, so its
// attributes sit at the shim's locations).
GLuint builtinProgram();

// Sets the built-in program's own uniforms (texture matrix, mode) from the
// fixed-function state; the program must be in use.
void feedBuiltinProgram();
