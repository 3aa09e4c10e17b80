// glEnable and its kin, the texture unit bookkeeping, the texture
// environment, polygon mode, materials and lights: the switches of GL 2.0
// that WebGL 2 has pass through, the rest are kept in FixedState for the
// draw path (texturing of program 0, wireframe) and for the shaders' uniforms
// (gl_FrontMaterial). Lights are taken and dropped: no shader reads them.
#include <webgl/webgl1.h>
#include <webgl/webgl2.h>

#include <cstring>

#include "web/gl/FixedState.h"

FixedState gFixed;

bool isWebGLCap(GLenum cap) {
  switch (cap) {
    case GL_BLEND:
    case GL_DEPTH_TEST:
    case GL_SCISSOR_TEST:
    case GL_CULL_FACE:
    case GL_DITHER:
    case GL_RASTERIZER_DISCARD:
    case GL_POLYGON_OFFSET_FILL:
    case GL_STENCIL_TEST:
    case GL_SAMPLE_ALPHA_TO_COVERAGE:
    case GL_SAMPLE_COVERAGE:
      return true;
    default:
      return false;
  }
}

namespace {

void setCap(GLenum cap, bool on) {
  if (isWebGLCap(cap)) {
    if (on) {
      emscripten_glEnable(cap);
      gFixed.webgl.enabled.insert(cap);
    } else {
      emscripten_glDisable(cap);
      gFixed.webgl.enabled.erase(cap);
    }
    return;
  }
  TextureUnitState& unit = gFixed.units[gFixed.activeUnit];
  if (cap == GL_TEXTURE_2D) {
    unit.enabled2D = on;
  } else if (cap == GL_TEXTURE_3D) {
    unit.enabled3D = on;
  } else if (on) {
    gFixed.enabled.insert(cap);
  } else {
    gFixed.enabled.erase(cap);
  }
}

float* materialField(GLenum pname) {
  FrontMaterial& m = gFixed.material;
  switch (pname) {
    case GL_AMBIENT: return m.ambient;
    case GL_DIFFUSE: return m.diffuse;
    case GL_SPECULAR: return m.specular;
    case GL_EMISSION: return m.emission;
    default: return nullptr;
  }
}

}  // namespace

extern "C" {

void glEnable(GLenum cap) { setCap(cap, true); }
void glDisable(GLenum cap) { setCap(cap, false); }

GLboolean glIsEnabled(GLenum cap) {
  if (isWebGLCap(cap)) return gFixed.webgl.enabled.count(cap) ? GL_TRUE : GL_FALSE;
  const TextureUnitState& unit = gFixed.units[gFixed.activeUnit];
  if (cap == GL_TEXTURE_2D) return unit.enabled2D;
  if (cap == GL_TEXTURE_3D) return unit.enabled3D;
  return gFixed.enabled.count(cap) ? GL_TRUE : GL_FALSE;
}

void glActiveTexture(GLenum unit) {
  const GLuint index = unit - GL_TEXTURE0;
  if (index < ShimTextureUnits) gFixed.activeUnit = index;
  emscripten_glActiveTexture(unit);
}

void glBindTexture(GLenum target, GLuint name) {
  TextureUnitState& unit = gFixed.units[gFixed.activeUnit];
  if (target == GL_TEXTURE_2D) unit.bound2D = name;
  if (target == GL_TEXTURE_3D) unit.bound3D = name;
  emscripten_glBindTexture(target, name);
}

void glTexEnvi(GLenum target, GLenum pname, GLint value) {
  if (target == GL_TEXTURE_ENV && pname == GL_TEXTURE_ENV_MODE) gFixed.texEnvMode = static_cast<GLenum>(value);
}
void glTexEnvf(GLenum target, GLenum pname, GLfloat value) { glTexEnvi(target, pname, static_cast<GLint>(value)); }

void glPolygonMode(GLenum, GLenum mode) { gFixed.polygonMode = mode; }

// WebGL has no hints of the fixed-function kind; the one the engine gives
// (perspective correction) is what every WebGL rasteriser does anyway.
void glHint(GLenum target, GLenum mode) {
  if (target == GL_GENERATE_MIPMAP_HINT || target == GL_FRAGMENT_SHADER_DERIVATIVE_HINT) emscripten_glHint(target, mode);
}

void glShadeModel(GLenum) {}

void glMaterialfv(GLenum face, GLenum pname, const GLfloat* params) {
  if (face == GL_BACK) return;
  if (pname == GL_SHININESS) {
    gFixed.material.shininess = params[0];
    return;
  }
  if (pname == GL_AMBIENT_AND_DIFFUSE) {
    std::memcpy(gFixed.material.ambient, params, 4 * sizeof(float));
    std::memcpy(gFixed.material.diffuse, params, 4 * sizeof(float));
    return;
  }
  if (float* field = materialField(pname)) std::memcpy(field, params, 4 * sizeof(float));
}

void glMaterialf(GLenum face, GLenum pname, GLfloat param) {
  if (face != GL_BACK && pname == GL_SHININESS) gFixed.material.shininess = param;
}

void glLightfv(GLenum, GLenum, const GLfloat*) {}
void glLightf(GLenum, GLenum, GLfloat) {}
void glLightModelfv(GLenum, const GLfloat*) {}
void glLightModeli(GLenum, GLint) {}


// KHR_debug is not part of WebGL; the engine asks GLEW first and never gets
// here, but the entry point must exist for the link.
void glDebugMessageCallback(GLDEBUGPROC, const void*) {}

}  // extern "C"
