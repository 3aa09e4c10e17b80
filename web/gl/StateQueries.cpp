// glGetIntegerv / glGetFloatv / glGetBooleanv: the state the shim keeps
// (matrices and stack depths, matrix mode, the engine's program, texture
// units, polygon mode, the current colour) and WebGL's state the shadow
// holds are answered here, without a round trip; anything else is WebGL's.
#include <webgl/webgl1.h>
#include <webgl/webgl2.h>

#include "web/gl/FixedState.h"
#include "web/gl/MatrixStacks.h"
#include "web/gl/ShimVertex.h"

// The attribute stack lives outside this code; the declaration must match its definition.
extern "C" int shimAttribStackDepth();

namespace {

// Fills `out` (up to 16 values) and returns how many, or 0 for WebGL's.
int shimState(GLenum pname, float* out) {
  // The longest answer, and the reason callers pass room for 16 values. Elements stay in
  // column-major order, as GL returns them.
  auto matrix = [&](GLenum which) {
    const ShimMatrix& m = gMatrices.top(which);
    for (int i = 0; i < 16; ++i) out[i] = m.m[i];
    return 16;
  };
  auto one = [&](float v) {
    out[0] = v;
    return 1;
  };
  // Takes a generic pointer because the shadow's arrays are of GLint, GLfloat and GLboolean.
  auto many = [&](const auto* values, int n) {
    for (int i = 0; i < n; ++i) out[i] = static_cast<float>(values[i]);
    return n;
  };
  const WebGLShadow& w = gFixed.webgl;
  switch (pname) {
    case GL_VIEWPORT: return many(w.viewport, 4);
    case GL_SCISSOR_BOX: return many(w.scissor, 4);
    case GL_FRAMEBUFFER_BINDING: return one(static_cast<float>(w.framebuffer));
    case GL_BLEND_SRC_RGB: return one(static_cast<float>(w.blend[0]));
    case GL_BLEND_DST_RGB: return one(static_cast<float>(w.blend[1]));
    case GL_BLEND_SRC_ALPHA: return one(static_cast<float>(w.blend[2]));
    case GL_BLEND_DST_ALPHA: return one(static_cast<float>(w.blend[3]));
    case GL_DEPTH_WRITEMASK: return one(w.depthMask ? 1.0f : 0.0f);
    case GL_COLOR_WRITEMASK: return many(w.colorMask, 4);
    case GL_COLOR_CLEAR_VALUE: return many(w.clearColor, 4);
    case GL_DEPTH_FUNC: return one(static_cast<float>(w.depthFunc));
    case GL_MODELVIEW_MATRIX: return matrix(GL_MODELVIEW);
    case GL_PROJECTION_MATRIX: return matrix(GL_PROJECTION);
    case GL_TEXTURE_MATRIX: return matrix(GL_TEXTURE);
    // Depths count the bottom matrix, so an untouched stack answers 1, as in GL.
    case GL_MODELVIEW_STACK_DEPTH: return one(static_cast<float>(gMatrices.depth(GL_MODELVIEW)));
    case GL_PROJECTION_STACK_DEPTH: return one(static_cast<float>(gMatrices.depth(GL_PROJECTION)));
    case GL_TEXTURE_STACK_DEPTH: return one(static_cast<float>(gMatrices.depth(GL_TEXTURE)));
    case GL_ATTRIB_STACK_DEPTH: return one(static_cast<float>(shimAttribStackDepth()));
    case GL_MAX_MODELVIEW_STACK_DEPTH: return one(static_cast<float>(MaxModelviewDepth));
    case GL_MAX_PROJECTION_STACK_DEPTH: return one(static_cast<float>(MaxProjectionDepth));
    case GL_MATRIX_MODE: return one(static_cast<float>(gMatrices.mode));
    // Answers with the engine's choice, so it reads 0 even while WebGL has the built-in program
    // current.
    case GL_CURRENT_PROGRAM: return one(static_cast<float>(gFixed.program));
    case GL_MAX_TEXTURE_UNITS: return one(static_cast<float>(ShimTextureUnits));
    // activeUnit is a plain index, not a GL_TEXTURE0 enum, and must stay below ShimTextureUnits.
    case GL_TEXTURE_BINDING_2D: return one(static_cast<float>(gFixed.units[gFixed.activeUnit].bound2D));
    case GL_TEXTURE_BINDING_3D: return one(static_cast<float>(gFixed.units[gFixed.activeUnit].bound3D));
    case GL_POLYGON_MODE:
      // GL reports a front and a back mode; the shim keeps one for both, so the value is given
      // twice.
      out[0] = out[1] = static_cast<float>(gFixed.polygonMode);
      return 2;
    case GL_CURRENT_COLOR:
      for (int i = 0; i < 4; ++i) out[i] = gCurrent.color[i];
      return 4;
    // No case above returns 0 values, so 0 can serve as the sign to ask WebGL.
    default: return 0;
  }
}

}  // namespace

extern "C" {

void glGetFloatv(GLenum pname, GLfloat* params) {
  float v[16];
  const int n = shimState(pname, v);
  if (n == 0) return emscripten_glGetFloatv(pname, params);
  // Copies just the n values filled in, so the caller's array need only be as long as GL asks for
  // that name.
  for (int i = 0; i < n; ++i) params[i] = v[i];
}

void glGetIntegerv(GLenum pname, GLint* params) {
  float v[16];
  const int n = shimState(pname, v);
  if (n == 0) return emscripten_glGetIntegerv(pname, params);
  // Enums and names survive the trip through float because whole numbers up to 16777216 are exact:
  // GL_MODELVIEW, 5888, comes back as 5888.
  for (int i = 0; i < n; ++i) params[i] = static_cast<GLint>(v[i]);
}

void glGetBooleanv(GLenum pname, GLboolean* params) {
  float v[16];
  const int n = shimState(pname, v);
  if (n == 0) return emscripten_glGetBooleanv(pname, params);
  // Any nonzero value counts as true, so a matrix element of 0.5 reads as 1 here, where a cast to
  // integer would give 0.
  for (int i = 0; i < n; ++i) params[i] = v[i] != 0.0f;
}

}  // extern "C"
