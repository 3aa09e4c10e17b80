// glPushAttrib / glPopAttrib over WebGL 2, for the groups the engine pushes
// (enable, colour buffer, depth buffer, scissor, viewport, texture, polygon,
// current, lighting, transform, line; GL_ALL_ATTRIB_BITS is all of them).
// A push copies the fixed-function state, WebGL's shadow and the current
// values; a pop sets every value of its groups again, through WebGL for
// WebGL's part. Nothing is asked of WebGL: the shadow is kept by the setters.
#include <webgl/webgl1.h>
#include <webgl/webgl2.h>

#include <vector>

#include "web/gl/FixedState.h"
#include "web/gl/MatrixStacks.h"
#include "web/gl/ShimErrors.h"
#include "web/gl/ShimVertex.h"

namespace {

// One entry of the stack. It holds the whole state whatever the mask says; the mask is only
// consulted at the pop, to choose which parts go back.
struct Pushed {
  GLbitfield mask;
  FixedState fixed;
  CurrentAttributes current;
  GLenum matrixMode;
};

std::vector<Pushed> gStack;
const size_t MaxAttribDepth = 16;

// Puts one switch back to its saved position, in WebGL and in the shadow together. Changing only
// one of them would make later pushes save a state WebGL is not in.
void setCap(const WebGLShadow& saved, GLenum cap) {
  const bool on = saved.enabled.count(cap) != 0;
  if (on) {
    emscripten_glEnable(cap);
    gFixed.webgl.enabled.insert(cap);
  } else {
    emscripten_glDisable(cap);
    gFixed.webgl.enabled.erase(cap);
  }
}

// Restores bindings, per-unit switches, the active unit and the texture environment mode. Only
// units whose 2D or 3D binding changed cost WebGL calls; the rest just have their record copied.
void restoreTextures(const FixedState& saved) {
  for (int u = ShimTextureUnits - 1; u >= 0; --u) {
    const TextureUnitState& was = saved.units[u];
    TextureUnitState& now = gFixed.units[u];
    if (now.bound2D != was.bound2D || now.bound3D != was.bound3D) {
      emscripten_glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(u));
      if (now.bound2D != was.bound2D) emscripten_glBindTexture(GL_TEXTURE_2D, was.bound2D);
      if (now.bound3D != was.bound3D) emscripten_glBindTexture(GL_TEXTURE_3D, was.bound3D);
    }
    now = was;
  }
  // The loop may have left any changed unit active, so the saved one is selected last, even when
  // nothing was rebound.
  emscripten_glActiveTexture(GL_TEXTURE0 + saved.activeUnit);
  gFixed.activeUnit = saved.activeUnit;
  gFixed.texEnvMode = saved.texEnvMode;
}

}  // namespace

extern "C" {

void glPushAttrib(GLbitfield mask) {
  // With 16 entries held, a 17th push reports the overflow and stores nothing, so the pop meant
  // for it would take the 16th entry instead.
  if (gStack.size() >= MaxAttribDepth) return shimError(GL_STACK_OVERFLOW, "glPushAttrib");
  gStack.push_back({mask, gFixed, gCurrent, gMatrices.mode});
}

void glPopAttrib() {
  if (gStack.empty()) return shimError(GL_STACK_UNDERFLOW, "glPopAttrib");
  // A copy, not a reference: the entry is destroyed by pop_back, while w and the blocks below go
  // on reading it.
  const Pushed p = gStack.back();
  gStack.pop_back();
  const GLbitfield m = p.mask;
  const WebGLShadow& w = p.fixed.webgl;
  WebGLShadow& now = gFixed.webgl;
  // Each group is restored by itself rather than by assigning gFixed whole, which would also undo
  // changes in groups the mask leaves out.
  if (m & GL_ENABLE_BIT) {
    for (GLenum cap : {GL_BLEND, GL_DEPTH_TEST, GL_SCISSOR_TEST, GL_CULL_FACE, GL_DITHER, GL_RASTERIZER_DISCARD,
                       GL_POLYGON_OFFSET_FILL, GL_STENCIL_TEST})
      setCap(w, cap);
    gFixed.enabled = p.fixed.enabled;
    // Only the texturing switches belong to the enable group; the textures bound to the units stay
    // as they are unless GL_TEXTURE_BIT is set too.
    for (int u = 0; u < ShimTextureUnits; ++u) {
      gFixed.units[u].enabled2D = p.fixed.units[u].enabled2D;
      gFixed.units[u].enabled3D = p.fixed.units[u].enabled3D;
    }
  }
  if (m & GL_COLOR_BUFFER_BIT) {
    // Some switches belong to two groups, as in GL: blending comes back with GL_COLOR_BUFFER_BIT
    // alone, without GL_ENABLE_BIT. With both bits set it is merely set twice to the same value.
    setCap(w, GL_BLEND);
    setCap(w, GL_DITHER);
    emscripten_glBlendFuncSeparate(w.blend[0], w.blend[1], w.blend[2], w.blend[3]);
    emscripten_glBlendEquationSeparate(w.blendEquation[0], w.blendEquation[1]);
    emscripten_glColorMask(w.colorMask[0], w.colorMask[1], w.colorMask[2], w.colorMask[3]);
    emscripten_glClearColor(w.clearColor[0], w.clearColor[1], w.clearColor[2], w.clearColor[3]);
    std::copy(w.blend, w.blend + 4, now.blend);
    std::copy(w.blendEquation, w.blendEquation + 2, now.blendEquation);
    std::copy(w.colorMask, w.colorMask + 4, now.colorMask);
    std::copy(w.clearColor, w.clearColor + 4, now.clearColor);
  }
  if (m & GL_DEPTH_BUFFER_BIT) {
    setCap(w, GL_DEPTH_TEST);
    emscripten_glDepthFunc(w.depthFunc);
    emscripten_glDepthMask(w.depthMask);
    emscripten_glClearDepthf(w.clearDepth);
    now.depthFunc = w.depthFunc;
    now.depthMask = w.depthMask;
    now.clearDepth = w.clearDepth;
  }
  if (m & GL_SCISSOR_BIT) {
    setCap(w, GL_SCISSOR_TEST);
    emscripten_glScissor(w.scissor[0], w.scissor[1], w.scissor[2], w.scissor[3]);
    std::copy(w.scissor, w.scissor + 4, now.scissor);
  }
  if (m & GL_VIEWPORT_BIT) {
    emscripten_glViewport(w.viewport[0], w.viewport[1], w.viewport[2], w.viewport[3]);
    emscripten_glDepthRangef(w.depthRange[0], w.depthRange[1]);
    std::copy(w.viewport, w.viewport + 4, now.viewport);
    std::copy(w.depthRange, w.depthRange + 2, now.depthRange);
  }
  if (m & GL_POLYGON_BIT) {
    setCap(w, GL_CULL_FACE);
    setCap(w, GL_POLYGON_OFFSET_FILL);
    emscripten_glCullFace(w.cullMode);
    emscripten_glFrontFace(w.frontFace);
    emscripten_glPolygonOffset(w.polygonOffset[0], w.polygonOffset[1]);
    now.cullMode = w.cullMode;
    now.frontFace = w.frontFace;
    std::copy(w.polygonOffset, w.polygonOffset + 2, now.polygonOffset);
    // Polygon mode has no WebGL call behind it, so restoring the field is enough; the draw path
    // reads it from there.
    gFixed.polygonMode = p.fixed.polygonMode;
  }
  if (m & GL_LINE_BIT) {
    emscripten_glLineWidth(w.lineWidth);
    now.lineWidth = w.lineWidth;
    // Line smoothing is not a WebGL switch, so it is kept in the fixed-function set and setCap
    // must not be used for it.
    if (p.fixed.enabled.count(GL_LINE_SMOOTH))
      gFixed.enabled.insert(GL_LINE_SMOOTH);
    else
      gFixed.enabled.erase(GL_LINE_SMOOTH);
  }
  if (m & GL_TEXTURE_BIT) restoreTextures(p.fixed);
  if (m & GL_CURRENT_BIT) gCurrent = p.current;
  if (m & GL_LIGHTING_BIT) gFixed.material = p.fixed.material;
  // Only the choice of matrix stack is restored; the matrices themselves are not part of a push.
  if (m & GL_TRANSFORM_BIT) gMatrices.mode = p.matrixMode;
}

int shimAttribStackDepth() { return static_cast<int>(gStack.size()); }

}  // extern "C"
