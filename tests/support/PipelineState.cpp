#include "tests/support/PipelineState.h"

#include <GL/glew.h>

#include "gpu/ShaderLibrary.h"

void resetPipelineState() {
  glUseProgram(0);
  // Uniform sets go to the library's current program: keep it in step with GL.
  gShaders.currentProgram = 0;
  for (GLenum unit : {GL_TEXTURE2, GL_TEXTURE1, GL_TEXTURE0}) {
    glActiveTexture(unit);
    glBindTexture(GL_TEXTURE_3D, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
  }
  disableTextureUnits();
  glDisable(GL_SCISSOR_TEST);
  glScissor(0, 0, 1024, 768);
}

void disableTextureUnits() {
  for (GLenum unit : {GL_TEXTURE2, GL_TEXTURE1, GL_TEXTURE0}) {
    glActiveTexture(unit);
    glDisable(GL_TEXTURE_3D);
    glDisable(GL_TEXTURE_2D);
  }
}
