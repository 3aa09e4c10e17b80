// glPushAttrib / glPopAttrib over WebGL 2, for the groups the engine pushes
// (enable, colour buffer, depth buffer, scissor, viewport, texture, polygon,
// current, lighting, transform, line; GL_ALL_ATTRIB_BITS is all of them).
// WebGL's part of a group is read back with glGet at the push and set again
// at the pop; the shim's part is copied from FixedState and gCurrent.
// It does not diff or defer: a pop sets every value its groups hold.
#include <webgl/webgl1.h>
#include <webgl/webgl2.h>

#include <vector>

#include "web/gl/FixedState.h"
#include "web/gl/MatrixStacks.h"
#include "web/gl/ShimErrors.h"
#include "web/gl/ShimVertex.h"

namespace {

const GLenum WebGLCaps[] = {GL_BLEND,      GL_DEPTH_TEST,          GL_SCISSOR_TEST,
                            GL_CULL_FACE,  GL_DITHER,              GL_RASTERIZER_DISCARD,
                            GL_POLYGON_OFFSET_FILL, GL_STENCIL_TEST};
const int CapCount = sizeof WebGLCaps / sizeof WebGLCaps[0];

struct Pushed {
  GLbitfield mask;
  bool caps[CapCount];
  FixedState fixed;
  CurrentAttributes current;
  GLenum matrixMode;
  GLint blend[4], blendEquation[2], viewport[4], scissor[4], depthFunc, cullMode, frontFace;
  GLboolean colorMask[4], depthMask;
  GLfloat clearColor[4], clearDepth, depthRange[2], lineWidth, polygonOffset[2];
};

std::vector<Pushed> gStack;
const size_t MaxAttribDepth = 16;

void setCap(GLenum cap, bool on) {
  if (on)
    emscripten_glEnable(cap);
  else
    emscripten_glDisable(cap);
}

void restoreTextures(const FixedState& saved) {
  for (int u = ShimTextureUnits - 1; u >= 0; --u) {
    const TextureUnitState& was = saved.units[u];
    TextureUnitState& now = gFixed.units[u];
    if (now.bound2D == was.bound2D && now.bound3D == was.bound3D) {
      now = was;
      continue;
    }
    emscripten_glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(u));
    if (now.bound2D != was.bound2D) emscripten_glBindTexture(GL_TEXTURE_2D, was.bound2D);
    if (now.bound3D != was.bound3D) emscripten_glBindTexture(GL_TEXTURE_3D, was.bound3D);
    now = was;
  }
  emscripten_glActiveTexture(GL_TEXTURE0 + saved.activeUnit);
  gFixed.activeUnit = saved.activeUnit;
  gFixed.texEnvMode = saved.texEnvMode;
}

}  // namespace

extern "C" {

void glPushAttrib(GLbitfield mask) {
  if (gStack.size() >= MaxAttribDepth) return shimError(GL_STACK_OVERFLOW, "glPushAttrib");
  Pushed p;
  p.mask = mask;
  for (int i = 0; i < CapCount; ++i) p.caps[i] = emscripten_glIsEnabled(WebGLCaps[i]);
  p.fixed = gFixed;
  p.current = gCurrent;
  p.matrixMode = gMatrices.mode;
  emscripten_glGetIntegerv(GL_BLEND_SRC_RGB, &p.blend[0]);
  emscripten_glGetIntegerv(GL_BLEND_DST_RGB, &p.blend[1]);
  emscripten_glGetIntegerv(GL_BLEND_SRC_ALPHA, &p.blend[2]);
  emscripten_glGetIntegerv(GL_BLEND_DST_ALPHA, &p.blend[3]);
  emscripten_glGetIntegerv(GL_BLEND_EQUATION_RGB, &p.blendEquation[0]);
  emscripten_glGetIntegerv(GL_BLEND_EQUATION_ALPHA, &p.blendEquation[1]);
  emscripten_glGetIntegerv(GL_VIEWPORT, p.viewport);
  emscripten_glGetIntegerv(GL_SCISSOR_BOX, p.scissor);
  emscripten_glGetIntegerv(GL_DEPTH_FUNC, &p.depthFunc);
  emscripten_glGetIntegerv(GL_CULL_FACE_MODE, &p.cullMode);
  emscripten_glGetIntegerv(GL_FRONT_FACE, &p.frontFace);
  emscripten_glGetBooleanv(GL_COLOR_WRITEMASK, p.colorMask);
  emscripten_glGetBooleanv(GL_DEPTH_WRITEMASK, &p.depthMask);
  emscripten_glGetFloatv(GL_COLOR_CLEAR_VALUE, p.clearColor);
  emscripten_glGetFloatv(GL_DEPTH_CLEAR_VALUE, &p.clearDepth);
  emscripten_glGetFloatv(GL_DEPTH_RANGE, p.depthRange);
  emscripten_glGetFloatv(GL_LINE_WIDTH, &p.lineWidth);
  emscripten_glGetFloatv(GL_POLYGON_OFFSET_FACTOR, &p.polygonOffset[0]);
  emscripten_glGetFloatv(GL_POLYGON_OFFSET_UNITS, &p.polygonOffset[1]);
  gStack.push_back(p);
}

void glPopAttrib() {
  if (gStack.empty()) return shimError(GL_STACK_UNDERFLOW, "glPopAttrib");
  const Pushed p = gStack.back();
  gStack.pop_back();
  const GLbitfield m = p.mask;
  auto cap = [&](GLenum which) {
    for (int i = 0; i < CapCount; ++i)
      if (WebGLCaps[i] == which) setCap(which, p.caps[i]);
  };
  if (m & GL_ENABLE_BIT) {
    for (int i = 0; i < CapCount; ++i) setCap(WebGLCaps[i], p.caps[i]);
    gFixed.enabled = p.fixed.enabled;
    for (int u = 0; u < ShimTextureUnits; ++u) {
      gFixed.units[u].enabled2D = p.fixed.units[u].enabled2D;
      gFixed.units[u].enabled3D = p.fixed.units[u].enabled3D;
    }
  }
  if (m & GL_COLOR_BUFFER_BIT) {
    cap(GL_BLEND);
    cap(GL_DITHER);
    emscripten_glBlendFuncSeparate(p.blend[0], p.blend[1], p.blend[2], p.blend[3]);
    emscripten_glBlendEquationSeparate(p.blendEquation[0], p.blendEquation[1]);
    emscripten_glColorMask(p.colorMask[0], p.colorMask[1], p.colorMask[2], p.colorMask[3]);
    emscripten_glClearColor(p.clearColor[0], p.clearColor[1], p.clearColor[2], p.clearColor[3]);
  }
  if (m & GL_DEPTH_BUFFER_BIT) {
    cap(GL_DEPTH_TEST);
    emscripten_glDepthFunc(p.depthFunc);
    emscripten_glDepthMask(p.depthMask);
    emscripten_glClearDepthf(p.clearDepth);
  }
  if (m & GL_SCISSOR_BIT) {
    cap(GL_SCISSOR_TEST);
    emscripten_glScissor(p.scissor[0], p.scissor[1], p.scissor[2], p.scissor[3]);
  }
  if (m & GL_VIEWPORT_BIT) {
    emscripten_glViewport(p.viewport[0], p.viewport[1], p.viewport[2], p.viewport[3]);
    emscripten_glDepthRangef(p.depthRange[0], p.depthRange[1]);
  }
  if (m & GL_POLYGON_BIT) {
    cap(GL_CULL_FACE);
    cap(GL_POLYGON_OFFSET_FILL);
    emscripten_glCullFace(p.cullMode);
    emscripten_glFrontFace(p.frontFace);
    emscripten_glPolygonOffset(p.polygonOffset[0], p.polygonOffset[1]);
    gFixed.polygonMode = p.fixed.polygonMode;
  }
  if (m & GL_LINE_BIT) {
    emscripten_glLineWidth(p.lineWidth);
    if (p.fixed.enabled.count(GL_LINE_SMOOTH))
      gFixed.enabled.insert(GL_LINE_SMOOTH);
    else
      gFixed.enabled.erase(GL_LINE_SMOOTH);
  }
  if (m & GL_TEXTURE_BIT) restoreTextures(p.fixed);
  if (m & GL_CURRENT_BIT) gCurrent = p.current;
  if (m & GL_LIGHTING_BIT) gFixed.material = p.fixed.material;
  if (m & GL_TRANSFORM_BIT) gMatrices.mode = p.matrixMode;
}

int shimAttribStackDepth() { return static_cast<int>(gStack.size()); }

}  // extern "C"
