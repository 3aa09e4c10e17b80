#include "scene/Beam.h"

#include <GL/glew.h>

#include "gpu/ShaderLibrary.h"
#include "gpu/TextureTable.h"

Beam::Beam(float startX, float startY, float startZ, float startW, float endX, float endY, float endZ, float endW,
           Transformation* transformation)
    : TransformNode(transformation),
      startPoint{startX, startY, startZ, startW},
      endPoint{endX, endY, endZ, endW},
      colorTexture(BeamStreakSlot),
      alphaTexture(BlobSpriteSlot) {}

void Beam::draw() {
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glEnable(GL_BLEND);
  glDepthMask(GL_FALSE);
  gShaders.useProgram(SpriteProgram);
  bindTexturePair(colorTexture, alphaTexture);
  const Vector3& a = startPoint;
  const Vector3& b = endPoint;
  glBegin(GL_QUADS);
  glColor3f(1, 1, 1);
  glTexCoord2f(0, 0);
  glVertex3f(a.x - 0.5f, a.y, a.z);
  glTexCoord2f(0, 1);
  glVertex3f(b.x - 0.5f, b.y, b.z);
  glTexCoord2f(1, 1);
  glVertex3f(b.x + 0.5f, b.y, b.z);
  glTexCoord2f(1, 0);
  glVertex3f(a.x + 0.5f, a.y, a.z);

  glTexCoord2f(0, 0);
  glVertex3f(a.x, a.y - 0.5f, a.z);
  glTexCoord2f(1, 0);
  glVertex3f(b.x, b.y - 0.5f, b.z);
  glTexCoord2f(1, 1);
  glVertex3f(b.x, b.y + 0.5f, b.z);
  glTexCoord2f(0, 1);
  glVertex3f(a.x, a.y + 0.5f, a.z);
  glEnd();
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
}
