// The setters of WebGL state the attribute stack saves and the queries
// answer: each passes the call on and keeps the value in FixedState's
// shadow, so that nothing in a frame has to ask WebGL back.
#include <webgl/webgl1.h>
#include <webgl/webgl2.h>

#include "web/gl/FixedState.h"

// Keeps gFixed.webgl in step with WebGL: a setter stores its arguments in the shadow and makes the
// matching emscripten_ call. This function puts the shadow back to its defaults and takes the
// given size for the viewport and scissor, without calling WebGL. It therefore suits a context
// whose own state is still at its defaults, with a drawing area of that size. State changed later
// by calling the emscripten_ functions directly would leave the shadow out of date.
void resetWebGLShadow(int width, int height) {
  gFixed.webgl = WebGLShadow();
  WebGLShadow& w = gFixed.webgl;
  w.viewport[2] = w.scissor[2] = width;
  w.viewport[3] = w.scissor[3] = height;
}

extern "C" {

void glBlendFunc(GLenum source, GLenum destination) {
  // The order is source RGB, destination RGB, source alpha, destination alpha. The combined call
  // fills both pairs, so a reader needn't know which of the two setters ran last.
  GLint* b = gFixed.webgl.blend;
  b[0] = b[2] = static_cast<GLint>(source);
  b[1] = b[3] = static_cast<GLint>(destination);
  emscripten_glBlendFunc(source, destination);
}

void glBlendFuncSeparate(GLenum srcRgb, GLenum dstRgb, GLenum srcAlpha, GLenum dstAlpha) {
  GLint* b = gFixed.webgl.blend;
  b[0] = static_cast<GLint>(srcRgb);
  b[1] = static_cast<GLint>(dstRgb);
  b[2] = static_cast<GLint>(srcAlpha);
  b[3] = static_cast<GLint>(dstAlpha);
  emscripten_glBlendFuncSeparate(srcRgb, dstRgb, srcAlpha, dstAlpha);
}

void glBlendEquation(GLenum mode) {
  // Index 0 is the RGB equation and index 1 the alpha one; a single mode sets both.
  gFixed.webgl.blendEquation[0] = gFixed.webgl.blendEquation[1] = static_cast<GLint>(mode);
  emscripten_glBlendEquation(mode);
}

void glBlendEquationSeparate(GLenum rgb, GLenum alpha) {
  gFixed.webgl.blendEquation[0] = static_cast<GLint>(rgb);
  gFixed.webgl.blendEquation[1] = static_cast<GLint>(alpha);
  emscripten_glBlendEquationSeparate(rgb, alpha);
}

void glViewport(GLint x, GLint y, GLsizei width, GLsizei height) {
  // Stored as x, y, width, height, so the last two are sizes and not the far corner.
  GLint* v = gFixed.webgl.viewport;
  v[0] = x;
  v[1] = y;
  v[2] = width;
  v[3] = height;
  emscripten_glViewport(x, y, width, height);
}

void glScissor(GLint x, GLint y, GLsizei width, GLsizei height) {
  GLint* s = gFixed.webgl.scissor;
  s[0] = x;
  s[1] = y;
  s[2] = width;
  s[3] = height;
  emscripten_glScissor(x, y, width, height);
}

void glDepthFunc(GLenum func) {
  gFixed.webgl.depthFunc = static_cast<GLint>(func);
  emscripten_glDepthFunc(func);
}

void glDepthMask(GLboolean on) {
  gFixed.webgl.depthMask = on;
  emscripten_glDepthMask(on);
}

void glColorMask(GLboolean r, GLboolean g, GLboolean b, GLboolean a) {
  // Kept in the order red, green, blue, alpha, as in the call.
  GLboolean* m = gFixed.webgl.colorMask;
  m[0] = r;
  m[1] = g;
  m[2] = b;
  m[3] = a;
  emscripten_glColorMask(r, g, b, a);
}

void glClearColor(GLfloat r, GLfloat g, GLfloat b, GLfloat a) {
  GLfloat* c = gFixed.webgl.clearColor;
  c[0] = r;
  c[1] = g;
  c[2] = b;
  c[3] = a;
  emscripten_glClearColor(r, g, b, a);
}

// WebGL takes depth as a float, so the double is narrowed both for the shadow and for the call,
// and the two hold the same value.
void glClearDepth(GLdouble depth) {
  gFixed.webgl.clearDepth = static_cast<GLfloat>(depth);
  emscripten_glClearDepthf(static_cast<GLfloat>(depth));
}

// Narrowed to float as in glClearDepth; near goes to index 0 and far to index 1.
void glDepthRange(GLdouble nearValue, GLdouble farValue) {
  gFixed.webgl.depthRange[0] = static_cast<GLfloat>(nearValue);
  gFixed.webgl.depthRange[1] = static_cast<GLfloat>(farValue);
  emscripten_glDepthRangef(static_cast<GLfloat>(nearValue), static_cast<GLfloat>(farValue));
}

void glCullFace(GLenum mode) {
  gFixed.webgl.cullMode = static_cast<GLint>(mode);
  emscripten_glCullFace(mode);
}

void glFrontFace(GLenum mode) {
  gFixed.webgl.frontFace = static_cast<GLint>(mode);
  emscripten_glFrontFace(mode);
}

void glLineWidth(GLfloat width) {
  gFixed.webgl.lineWidth = width;
  emscripten_glLineWidth(width);
}

void glPolygonOffset(GLfloat factor, GLfloat units) {
  // The factor comes first, then the units, matching the argument order.
  gFixed.webgl.polygonOffset[0] = factor;
  gFixed.webgl.polygonOffset[1] = units;
  emscripten_glPolygonOffset(factor, units);
}

}  // extern "C"
