#include "gpu/StateSnapshot.h"

#include <GL/glew.h>

#include <string>

#include "gpu/UniformValue.h"

StateSnapshot::StateSnapshot() : library(gShaders), lights(gLights) {
  // readUniformValue fills up to a mat4 or an ivec4.
  static_assert(sizeof(Uniform::floats) / sizeof(float) >= UniformFloats &&
                    sizeof(Uniform::ints) / sizeof(int) >= UniformInts,
                "a snapshot's uniform holds less than a uniform's value");
  glGetIntegerv(GL_FRAMEBUFFER_BINDING_EXT, &framebuffer);
  glGetIntegerv(GL_CURRENT_PROGRAM, &program);
  glGetIntegerv(GL_MATRIX_MODE, &matrixMode);
  for (const auto& entry : gShaders.programs) {
    const GLuint p = entry.second;
    if (p == 0) continue;
    GLint count = 0;
    glGetProgramiv(p, GL_ACTIVE_UNIFORMS, &count);
    for (GLint k = 0; k < count; ++k) {
      char name[256];
      GLint size = 0;
      GLenum type = 0;
      glGetActiveUniform(p, static_cast<GLuint>(k), sizeof name, nullptr, &size, &type, name);
      // Built-in state (gl_ModelViewMatrix and the like) has no location.
      // An array reports its first element; each element is read by index.
      std::string base(name);
      if (base.size() > 3 && base.compare(base.size() - 3, 3, "[0]") == 0) base.resize(base.size() - 3);
      for (GLint e = 0; e < size; ++e) {
        const std::string element = size > 1 ? base + "[" + std::to_string(e) + "]" : std::string(name);
        const GLint location = glGetUniformLocation(p, element.c_str());
        if (location < 0) continue;
        Uniform u{p, location, type, {}, {}};
        readUniformValue(p, location, type, u.floats, u.ints);
        uniforms.push_back(u);
      }
    }
  }
  glPushAttrib(GL_ALL_ATTRIB_BITS);
  glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glMatrixMode(static_cast<GLenum>(matrixMode));
}

void StateSnapshot::restore() {
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
  for (const Uniform& u : uniforms) {
    glUseProgram(u.program);
    setUniformValue(u.location, u.type, u.floats, u.ints);
  }
  glUseProgram(static_cast<GLuint>(program));
  glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, static_cast<GLuint>(framebuffer));
  glPopClientAttrib();
  // Last: it puts back the matrix mode, the enables and the active unit.
  glPopAttrib();
  gShaders = library;
  gLights = lights;
}
