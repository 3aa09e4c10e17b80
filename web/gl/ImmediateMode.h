// ImmediateMode: glBegin/glEnd and the current vertex attributes. A
// primitive's vertices are gathered with the current colour, normal,
// texture coordinates and tangent, then assembled and streamed, or, while a
// display list compiles, handed to it.
// It does not keep vertices past glEnd.
#pragma once

#include <GL/gl.h>

#include <vector>

#include "web/gl/ShimVertex.h"

// Set by DisplayLists while a list compiles: receives each primitive and
// the attribute bits the list has set so far.
extern void (*gPrimitiveRecorder)(GLenum primitive, const std::vector<ShimVertex>& vertices, unsigned setBits);
// Attribute bits set since the list began compiling.
extern unsigned gListSetBits;
