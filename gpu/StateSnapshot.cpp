/*
 * Saves GL state, uniform values, the shader library and the light table on construction, and puts
 * them back in restore. Uniforms belong to no attribute group, so they are read from each program
 * and set again with that program current. The pops take whatever is on top, so the drawing in
 * between must leave every stack balanced.
 */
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
    forEachUniformElement(p, [&](const char*, const std::string& element, GLenum type) {
      const GLint location = glGetUniformLocation(p, element.c_str());
      if (location < 0) return;
      Uniform u{p, location, type, {}, {}};
      readUniformValue(p, location, type, u.floats, u.ints);
      uniforms.push_back(u);
    });
  }
  glPushAttrib(GL_ALL_ATTRIB_BITS);
  glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  // The attribute push already holds this mode; setting it here lets the drawing start in it too.
  glMatrixMode(static_cast<GLenum>(matrixMode));
}

void StateSnapshot::restore() {
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
  for (const Uniform& u : uniforms) {
    gShaders.useGLProgram(u.program);
    setUniformValue(u.location, u.type, u.floats, u.ints);
  }
  gShaders.useGLProgram(static_cast<GLuint>(program));
  glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, static_cast<GLuint>(framebuffer));
  glPopClientAttrib();
  // Last: it puts back the matrix mode, the enables and the active unit.
  glPopAttrib();
  // Must follow the useGLProgram calls above: they write currentProgram and would overwrite the
  // saved id.
  gShaders = library;
  gLights = lights;
}
