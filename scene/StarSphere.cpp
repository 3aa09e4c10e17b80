#include "scene/StarSphere.h"

#include <GL/glew.h>

#include <cmath>
#include <cstdlib>

#include "geometry/SpriteBatch.h"
#include "gpu/FrameContext.h"
#include "gpu/ShaderLibrary.h"
#include "gpu/TextureTable.h"

namespace {
double draw1000() { return rand() % 1000; }
}  // namespace

StarSphere::StarSphere(float radius, Transformation* transformation)
    : TransformNode(transformation),
      stars(starCount),
      colorTexture(GlowSpriteSlot),
      alphaTexture(GlowSpriteSlot),
      radius(radius),
      batch(starCount) {
  // One statement per draw: the order of rand() calls is shared by the whole
  // production and must not depend on evaluation order.
  for (Star& star : stars) {
    double red = 1.0, green = 1.0, blue = 1.0;
    red += draw1000() * 0.2 / 1000;
    green += draw1000() * 0.2 / 1000;
    blue += draw1000() * 0.2 / 1000;
    star.color = Vector3{static_cast<float>(red), static_cast<float>(green), static_cast<float>(blue), 1.0f};
    star.size = static_cast<float>(draw1000() * 0.04 / 1000 + 0.04);
    const float a = static_cast<float>((draw1000() / 1000 * 2 - 1) * 1.5707963);
    const float b = static_cast<float>(draw1000() / 1000 * 6.2831855);
    // Uniform in angles, so the stars crowd towards the Z axis.
    star.position = Vector3{radius * cosSingle(a) * sinSingle(b), radius * sinSingle(a) * sinSingle(b),
                            radius * cosSingle(b), 1.0f};
  }
}

void StarSphere::begin() {
  gFrame.pushMatrix();
  gFrame.multMatrix(transformation->matrix());
  const bool drawing = gFrame.drawing();
  if (drawing) {
    glBlendFunc(GL_SRC_ALPHA, gShaders.depthPass ? GL_ONE_MINUS_SRC_ALPHA : GL_ONE);
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
  }
  gShaders.useProgram(SpriteProgram);
  if (drawing) bindTexturePair(colorTexture, alphaTexture);
}

void StarSphere::draw() {
  if (!gFrame.drawing()) return;
  GLfloat m[16];
  glGetFloatv(GL_MODELVIEW_MATRIX, m);
  // The modelview's first two rows are the screen's right and up axes in the
  // node's coordinates, so the sprites face the viewer whatever the rotation.
  const float rx = m[0], ry = m[4], rz = m[8];
  const float ux = m[1], uy = m[5], uz = m[9];
  // One GL_TRIANGLES draw for the whole field instead of a strip per star
  // (the GL calls, not the stars, are what a software renderer pays for).
  // Each star keeps its strip's triangles (v0 v1 v2) and (v2 v1 v3) in the
  // same order, so blending sees the same fragments in the same order.
  batch.clear();
  for (const Star& star : stars) {
    const Vector3& c = star.position;
    const float k = star.size;
    const GLfloat v0[3] = {c.x - k * rx - k * ux, c.y - k * ry - k * uy, c.z - k * rz - k * uz};
    const GLfloat v1[3] = {c.x + k * rx - k * ux, c.y + k * ry - k * uy, c.z + k * rz - k * uz};
    const GLfloat v2[3] = {c.x - k * rx + k * ux, c.y - k * ry + k * uy, c.z - k * rz + k * uz};
    const GLfloat v3[3] = {c.x + k * rx + k * ux, c.y + k * ry + k * uy, c.z + k * rz + k * uz};
    const GLfloat colour[3] = {star.color.x, star.color.y, star.color.z};
    batch.add(colour, v0, v1, v2, v3);
  }
  batch.draw();
}

void StarSphere::end() {
  updated = false;
  gFrame.popMatrix();
  if (gFrame.drawing()) {
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
  }
  gShaders.useProgram(0);
}
