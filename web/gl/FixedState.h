// FixedState: the fixed-function state that WebGL 2 does not keep and the
// shim must: texture enables per unit, the bindings it needs to read back,
// the texture environment, the polygon mode, the front material, the light
// switches, and the program the engine believes is current. The caps WebGL
// has (blend, depth, scissor, cull, rasteriser discard, dither) stay in
// WebGL and are asked there.
// It draws nothing; the draw path and the attribute stack read it.
#pragma once

#include <GL/gl.h>

#include <set>

const int ShimTextureUnits = 8;

struct TextureUnitState {
  bool enabled2D = false;
  bool enabled3D = false;
  GLuint bound2D = 0;
  GLuint bound3D = 0;
};

struct FrontMaterial {
  float ambient[4] = {0.2f, 0.2f, 0.2f, 1.0f};
  float diffuse[4] = {0.8f, 0.8f, 0.8f, 1.0f};
  float specular[4] = {0.0f, 0.0f, 0.0f, 1.0f};
  float emission[4] = {0.0f, 0.0f, 0.0f, 1.0f};
  float shininess = 0.0f;
};

// WebGL's own state as the shim last set it. Asking WebGL (glGet) is a
// round trip to the GPU process in a browser, tens of microseconds each, so
// the attribute stack and the queries read this copy instead. Everything
// the engine changes goes through the shim's entry points, which keep it.
struct WebGLShadow {
  std::set<GLenum> enabled = {GL_DITHER};
  GLint blend[4] = {GL_ONE, GL_ZERO, GL_ONE, GL_ZERO};  // src rgb, dst rgb, src alpha, dst alpha
  GLint blendEquation[2] = {GL_FUNC_ADD, GL_FUNC_ADD};
  GLint viewport[4] = {0, 0, 0, 0};
  GLint scissor[4] = {0, 0, 0, 0};
  GLint depthFunc = GL_LESS;
  GLboolean depthMask = GL_TRUE;
  GLboolean colorMask[4] = {GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE};
  GLfloat clearColor[4] = {0, 0, 0, 0};
  GLfloat clearDepth = 1.0f;
  GLfloat depthRange[2] = {0.0f, 1.0f};
  GLint cullMode = GL_BACK;
  GLint frontFace = GL_CCW;
  GLfloat lineWidth = 1.0f;
  GLfloat polygonOffset[2] = {0.0f, 0.0f};
  GLuint framebuffer = 0;
};

// The shadow's start: WebGL's defaults, with the viewport and scissor box
// the size of the drawing buffer (as a new context has them).
void resetWebGLShadow(int width, int height);

struct FixedState {
  GLuint activeUnit = 0;
  TextureUnitState units[ShimTextureUnits];
  GLenum texEnvMode = GL_MODULATE;
  GLenum polygonMode = GL_FILL;
  FrontMaterial material;
  // Enabled fixed-function switches WebGL lacks (lighting, fog, line smooth...).
  std::set<GLenum> enabled;
  // The engine's program: 0 draws with the shim's built-in program instead.
  GLuint program = 0;
  WebGLShadow webgl;
};

extern FixedState gFixed;

// Whether WebGL itself keeps this switch.
bool isWebGLCap(GLenum cap);
