#include "scene/Beam.h"

#include <GL/glew.h>

#include "gpu/FrameContext.h"
#include "gpu/ShaderLibrary.h"
#include "gpu/TextureTable.h"
#include "gpu/VertexMark.h"

Beam::Beam(float startX, float startY, float startZ, float startW, float endX, float endY, float endZ, float endW,
           Transformation* transformation)
    : TransformNode(transformation),
      startPoint{startX, startY, startZ, startW},
      endPoint{endX, endY, endZ, endW},
      colorTexture(BeamStreakSlot),
      alphaTexture(BlobSpriteSlot) {}

void Beam::draw() {
  // The program is the frame's state; the rest only draws.
  const bool drawing = gFrame.drawing();
  if (drawing) {
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
  }
  gShaders.useProgram(SpriteProgram);
  if (!drawing) return;
  bindTexturePair(colorTexture, alphaTexture);
  const Vector3& a = startPoint;
  const Vector3& b = endPoint;
  // Both quads carry s across the shaft and t along it, and in the third
  // texture coordinate the mark of the axis they span: the sprite program
  // draws such a quad as part of a shaft of light, not as a sprite.
  const float alongX = markValue(VertexMark::BeamAlongX);
  const float alongY = markValue(VertexMark::BeamAlongY);
  glBegin(GL_QUADS);
  glColor3f(1, 1, 1);
  glTexCoord3f(0, 0, alongX);
  glVertex3f(a.x - 0.5f, a.y, a.z);
  glTexCoord3f(0, 1, alongX);
  glVertex3f(b.x - 0.5f, b.y, b.z);
  glTexCoord3f(1, 1, alongX);
  glVertex3f(b.x + 0.5f, b.y, b.z);
  glTexCoord3f(1, 0, alongX);
  glVertex3f(a.x + 0.5f, a.y, a.z);

  glTexCoord3f(0, 0, alongY);
  glVertex3f(a.x, a.y - 0.5f, a.z);
  glTexCoord3f(0, 1, alongY);
  glVertex3f(b.x, b.y - 0.5f, b.z);
  glTexCoord3f(1, 1, alongY);
  glVertex3f(b.x, b.y + 0.5f, b.z);
  glTexCoord3f(1, 0, alongY);
  glVertex3f(a.x, a.y + 0.5f, a.z);
  glEnd();
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
}
