/*
 * Selects the program on every apply, but binds the colour map and sends the material colours only
 * when the frame is drawing.
 */
#include "materials/DiffuseTexture.h"

#include "gpu/FrameContext.h"
#include "gpu/ShaderLibrary.h"
#include "gpu/TextureTable.h"

DiffuseTexture::DiffuseTexture(int programId, int textureSlot, int shininess, Vector3 color)
    : programId(programId), textureSlot(textureSlot), shininess(shininess), color{0.0f, 0.0f, 0.0f, 1.0f} {
  // Replaces the initialiser's black, w included.
  this->color = color;
}

void DiffuseTexture::apply() {
  gShaders.useProgram(programId);
  if (!gFrame.drawing()) return;
  bindTexture(textureSlot);
  setStandardColours(color, shininess);
}

void DiffuseTexture::release() {}
