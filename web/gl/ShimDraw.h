// ShimDraw: the one place the shim draws. Vertices in the shim's layout go
// to WebGL either streamed from memory (immediate mode, client arrays) or
// from a buffer baked once (display lists); attributes a draw does not carry
// come from the current values as constant attributes, as in GL.
// Before each draw the program is fed (ProgramFeed).
// It does not assemble primitives (PrimitiveAssembly does).
#pragma once

#include <GL/gl.h>

#include "web/gl/ShimVertex.h"

void drawStreamed(GLenum mode, const ShimVertex* vertices, GLsizei count, unsigned carried = AllAttributeBits);
void drawBaked(GLuint buffer, GLenum mode, GLsizei count, unsigned carried);
