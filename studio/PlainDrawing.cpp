/*
 * Saves the GL state, forces it to plain fixed-function drawing into the window, and undoes that
 * in reverse order in the destructor. Attributes go on GL's own stack; the framebuffer binding and
 * the program, which that stack does not hold, are kept in members. Whatever is pushed inside the
 * scope must be popped before it ends.
 */
#include "studio/PlainDrawing.h"

#include <GL/glew.h>

#include "gpu/RenderTarget.h"
#include "gpu/ShaderLibrary.h"
#include "runtime/Window.h"

PlainDrawing::PlainDrawing() {
  glGetIntegerv(GL_FRAMEBUFFER_BINDING_EXT, &framebuffer);
  glGetIntegerv(GL_CURRENT_PROGRAM, &program);
  glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, windowFramebuffer());
  gShaders.useGLProgram(0);
  glPushAttrib(GL_ALL_ATTRIB_BITS);
  // A texture left enabled on any unit would tint everything drawn here.
  GLint units = 1;
  glGetIntegerv(GL_MAX_TEXTURE_UNITS, &units);
  // Counts down so that unit 0 is the active one afterwards: the texture environment and texture
  // matrix set below are per unit.
  for (GLint u = units - 1; u >= 0; --u) {
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(u));
    glDisable(GL_TEXTURE_1D);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_TEXTURE_3D);
    glDisable(GL_TEXTURE_CUBE_MAP);
    glDisable(GL_TEXTURE_GEN_S);
    glDisable(GL_TEXTURE_GEN_T);
    glDisable(GL_TEXTURE_GEN_R);
    glDisable(GL_TEXTURE_GEN_Q);
  }
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  glDisable(GL_BLEND);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_LIGHTING);
  glDisable(GL_COLOR_MATERIAL);
  glDisable(GL_FOG);
  glDisable(GL_ALPHA_TEST);
  glDisable(GL_STENCIL_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_COLOR_SUM);
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glViewport(0, 0, WindowWidth, WindowHeight);
  glMatrixMode(GL_TEXTURE);
  glPushMatrix();
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
}

PlainDrawing::~PlainDrawing() {
  // The push was made on unit 0's texture matrix stack, so the pop must select it again, whatever
  // unit the drawing left active.
  glActiveTexture(GL_TEXTURE0);
  glMatrixMode(GL_TEXTURE);
  glPopMatrix();
  glPopAttrib();  // matrix mode, active unit and every switch above
  gShaders.useGLProgram(static_cast<GLuint>(program));
  glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, static_cast<GLuint>(framebuffer));
}
