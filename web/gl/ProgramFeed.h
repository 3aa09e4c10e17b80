// ProgramFeed: what GL 2.0 hands a program implicitly and WebGL 2 does not:
// the fixed-function matrices and the front material as the prelude's
// uniforms, the built-in attributes at fixed locations, and for program 0
// the shim's own built-in program. Every draw of the shim goes through
// useForDraw first.
// It does not reorder or cache GL calls across draws: the uniforms a draw
// needs are set right before it.
#pragma once

#include <GL/gl.h>

// Makes the program that draws current (the engine's, or the built-in one
// when the engine's is 0) and sets its implicit uniforms from the matrix
// stacks, the material and (built-in) the texturing of unit 0. Returns the
// WebGL program now in use.
GLuint useForDraw();

// Creation order of a program name, 1-based (0 for none): the draw-order log
// names programs by it, since desktop GL and WebGL number them differently.
int programOrdinal(GLuint program);
