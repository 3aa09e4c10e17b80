#include "materials/TerrainMaterial.h"

#include <GL/glew.h>

#include <algorithm>

#include "gpu/FrameContext.h"
#include "gpu/ShaderLibrary.h"
#include "gpu/TextureTable.h"
#include "runtime/DemoClock.h"

TerrainMaterial::TerrainMaterial(bool wireframe, int programId, Vector3 color)
    : DiffuseTexture(programId, CloudSlot, 12, color),
      localTime(0.0f),
      winterness(0.0f),
      riverness(0.0f),
      wireframe(wireframe),
      fadeDone(false),
      alpha(wireframe ? 18.0f : 0.0f) {}

void TerrainMaterial::apply() {
  const float dt = gClock->frameDelta;
  if (gShaders.depthPass) localTime += dt;
  gShaders.useProgram(programId);
  // The clocks step on every apply, in both passes; none of them reads GL,
  // so they step here, before what only draws, which sends their values.
  if (localTime > 8.0f && riverness < 1.0f) riverness = std::min(riverness + 0.1f * dt, 1.0f);
  if (localTime > 20.0f && winterness < 1.0f) winterness = std::min(winterness + 0.1f * dt, 1.0f);
  if (wireframe) {
    if (fadeDone) {
      if (gClock->beatFlags & BeatFlagBar) alpha += gClock->beatLength;
      alpha -= dt;
    } else {
      alpha -= 0.7f * dt;
    }
    if (alpha <= 0.0f) {
      alpha = 0.0f;
      fadeDone = true;
    }
  }
  if (!gFrame.drawing()) return;

  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  if (wireframe) {
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    glEnable(GL_LINE_SMOOTH);
    glLineWidth(2.0f);
  }
  gShaders.setUniform1f("time", localTime);
  gShaders.setUniform1f("riverness", riverness);
  if (wireframe) {
    // The stored alpha starts far above 1 so the wire stays fully visible for
    // a while; the shader only ever sees the clamped value.
    gShaders.setUniform1f("alpha", std::min(std::max(alpha, 0.0f), 1.0f));
    bindTexture(TerrainHeightSlot);
  } else {
    bindTexturePairWithNoise(textureSlot, TerrainHeightSlot);
    gShaders.setUniform1f("winterness", winterness);
  }
  const GLfloat ambient[4] = {0.98f, 0.98f, 1.0f, 1.0f};
  const GLfloat diffuse[4] = {color.x, color.y, color.z, 1.0f};
  const GLfloat specular[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, ambient);
  glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, diffuse);
  glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, specular);
  glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 12.0f);
}

void TerrainMaterial::release() {
  if (!gFrame.drawing()) return;
  if (wireframe) glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  glDisable(GL_BLEND);
}
