/*
 * Selects the program even when the frame is not drawing; blending, textures and colours are set,
 * and blending later cleared, only when it is.
 */
#include "materials/Diffuse.h"

#include <GL/glew.h>

#include "gpu/FrameContext.h"
#include "gpu/ShaderLibrary.h"
#include "gpu/TextureTable.h"

Diffuse::Diffuse(int programId, Vector3 color)
    : programId(programId), shininess(12), color{0.0f, 0.0f, 0.0f, 1.0f} {
  // The parameter hides the member, hence this->.
  this->color = color;
}

void Diffuse::apply() {
  gShaders.useProgram(programId);
  if (!gFrame.drawing()) return;
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  unbindTextures();
  setStandardColours(color, shininess);
}

void Diffuse::release() {
  if (gFrame.drawing()) glDisable(GL_BLEND);
}
