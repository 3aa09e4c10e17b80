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
  // Both quads carry s across the shaft and t along it, and in the third
  // texture coordinate 2 (the quad that spans x) or 3 (the one that spans
  // y): the sprite program draws such a quad as part of a shaft of light,
  // not as a sprite.
  glBegin(GL_QUADS);
  glColor3f(1, 1, 1);
  glTexCoord3f(0, 0, 2);
  glVertex3f(a.x - 0.5f, a.y, a.z);
  glTexCoord3f(0, 1, 2);
  glVertex3f(b.x - 0.5f, b.y, b.z);
  glTexCoord3f(1, 1, 2);
  glVertex3f(b.x + 0.5f, b.y, b.z);
  glTexCoord3f(1, 0, 2);
  glVertex3f(a.x + 0.5f, a.y, a.z);

  glTexCoord3f(0, 0, 3);
  glVertex3f(a.x, a.y - 0.5f, a.z);
  glTexCoord3f(0, 1, 3);
  glVertex3f(b.x, b.y - 0.5f, b.z);
  glTexCoord3f(1, 1, 3);
  glVertex3f(b.x, b.y + 0.5f, b.z);
  glTexCoord3f(1, 0, 3);
  glVertex3f(a.x, a.y + 0.5f, a.z);
  glEnd();
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
}
