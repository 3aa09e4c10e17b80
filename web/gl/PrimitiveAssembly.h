// PrimitiveAssembly: a glBegin primitive's vertices as WebGL can draw them.
// Quads become triangle pairs (split as Mesa splits them with the last vertex
// provoking: v0 v1 v3, v1 v2 v3), quad strips draw as triangle strips, and
// in line polygon mode every polygon becomes its outline edges (a quad's
// four, not its diagonal), which is what GL_LINE draws.
// It does not draw.
#pragma once

#include <GL/gl.h>

#include <vector>

#include "web/gl/ShimVertex.h"

// The WebGL mode to draw `out` with, having filled it from `in`.
GLenum assemblePrimitive(GLenum primitive, const std::vector<ShimVertex>& in, bool outline, std::vector<ShimVertex>& out);
