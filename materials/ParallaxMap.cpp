/*
 * Steps a private wave clock and selects the program on every frame's apply, then, only if the
 * frame is drawing, sends the clock, wave constants, textures and material colours.
 */
#include "materials/ParallaxMap.h"

#include <GL/glew.h>

#include "gpu/FrameContext.h"
#include "gpu/ShaderLibrary.h"
#include "gpu/TextureTable.h"
#include "runtime/DemoClock.h"

ParallaxMap::ParallaxMap(float red, float green, float blue, float alpha)
    : programId(TerrainProgram),
      colorSlot(CloudSlot),
      heightSlot(TerrainHeightSlot),
      normalSlot(CloudSlot),
      shininess(32),
      color{0.0f, 0.0f, 0.0f, 1.0f},
      localTime(0.0f) {
  color = Vector3{red, green, blue, alpha};
}

void ParallaxMap::apply() {
  // Its clock and the program are the frame's state; the rest only draws.
  if (gShaders.depthPass) localTime += gClock->frameDelta;
  const bool drawing = gFrame.drawing();
  if (drawing) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  }
  gShaders.useProgram(programId);
  if (!drawing) return;
  // A GL uniform goes to the program in use, so this must follow useProgram().
  gShaders.setUniform1f("time", localTime);
  // Normal precedes height here, unlike the field order.
  bindBumpTextures(colorSlot, normalSlot, heightSlot);
  gShaders.setUniform1f("waveFreq", 0.1f);
  gShaders.setUniform1f("waveAmp", 1.9f);
  // Ambient takes the full colour, not setStandardColours()'s 0.3 share. Alpha is fixed: a surface
  // built with alpha 0.5 still sends 1.
  const GLfloat rgb1[4] = {color.x, color.y, color.z, 1.0f};
  const GLfloat specular[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, rgb1);
  glColor3f(1.0f, 1.0f, 1.0f);
  glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, rgb1);
  glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, specular);
  glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, static_cast<GLfloat>(shininess));
}

void ParallaxMap::release() {
  if (gFrame.drawing()) glDisable(GL_BLEND);
}
