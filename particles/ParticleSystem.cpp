#include "particles/ParticleSystem.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "geometry/SpriteBatch.h"
#include "gpu/FrameContext.h"
#include "gpu/ShaderLibrary.h"
#include "gpu/TextureTable.h"
#include "particles/ParticleEmitter.h"
#include "runtime/DemoClock.h"

namespace {

float drawR() { return static_cast<float>(rand() % 1000) / 1000.0f; }

// Below this width on screen (pixels, before the sprite program's one-pixel
// growth) the sprite program draws a sprite as a round point whatever its
// alpha map says (from 20 pixels grown down), so its whole quad is drawn.
const float MinOutlinedWidth = 24.0f;

// Pixel position of an eye-space point; false behind the viewer.
bool toPixels(const GLfloat* projection, const GLint* viewport, const float* eye, float& x, float& y, float& w) {
  const float* p = projection;
  const float cx = p[0] * eye[0] + p[4] * eye[1] + p[8] * eye[2] + p[12];
  const float cy = p[1] * eye[0] + p[5] * eye[1] + p[9] * eye[2] + p[13];
  w = p[3] * eye[0] + p[7] * eye[1] + p[11] * eye[2] + p[15];
  if (!(w > 1e-6f)) return false;
  x = (cx / w * 0.5f + 0.5f) * static_cast<float>(viewport[2]);
  y = (cy / w * 0.5f + 0.5f) * static_cast<float>(viewport[3]);
  return true;
}

void toEye(const GLfloat* m, const float* v, float* eye) {
  for (int r = 0; r < 3; ++r) eye[r] = m[r] * v[0] + m[4 + r] * v[1] + m[8 + r] * v[2] + m[12 + r];
}

// The highest mip level a sprite's samples may read, or -1 when it must be
// drawn whole: too small (the round point), not facing the viewer squarely
// (its lod is not what the width says) or partly behind the viewer. Corners
// v0, v1 (s from 0 to 1) and v2 (t from 0 to 1) in the drawing space.
int levelBound(const GLfloat* modelview, const GLfloat* projection, const GLint* viewport, int baseSize,
               const GLfloat* v0, const GLfloat* v1, const GLfloat* v2) {
  float e0[3], e1[3], e2[3], x0, y0, w0, x1, y1, w1, x2, y2, w2;
  toEye(modelview, v0, e0);
  toEye(modelview, v1, e1);
  toEye(modelview, v2, e2);
  if (!toPixels(projection, viewport, e0, x0, y0, w0) || !toPixels(projection, viewport, e1, x1, y1, w1) ||
      !toPixels(projection, viewport, e2, x2, y2, w2))
    return -1;
  if (std::fabs(w1 - w0) > 1e-3f * w0 || std::fabs(w2 - w0) > 1e-3f * w0) return -1;
  const float across = x1 - x0, up = y2 - y0;
  const float width = std::min(std::fabs(across), std::fabs(up));
  if (!(width >= MinOutlinedWidth)) return -1;
  if (std::fabs(y1 - y0) > 0.01f * width || std::fabs(x2 - x0) > 0.01f * width) return -1;
  // Trilinear filtering reads the levels floor(lod) and floor(lod) + 1 of
  // lod = log2(texels per pixel); the width before the growth overstates
  // lod, and half a level more covers llvmpipe's approximate log2.
  const float lod = std::log2(static_cast<float>(baseSize) / width);
  return lod <= 0.0f ? 1 : static_cast<int>(std::floor(lod + 0.5f)) + 1;
}

}  // namespace

ParticleSystem::ParticleSystem(ParticleSettings settings, int colourMap, int alphaMap, ParticleEmitter* emitter,
                               Transformation* transformation)
    : TransformNode(transformation),
      particles(nullptr),
      emitter(emitter),
      colourMap(colourMap),
      alphaMap(alphaMap),
      settings(settings),
      batch(settings.count),
      outline(gTextures.texture(alphaMap)) {
  const int n = poolSize();
  particles = new Particle[n];
  for (int i = 0; i < n; ++i) {
    Particle& p = particles[i];
    p.position = p.velocity = p.colour = Vector3{0.0f, 0.0f, 0.0f, 1.0f};
    p.life = p.size = p.age = 0.0f;
    p.waiting = false;
  }
  for (int i = 0; i < n; ++i) {
    spawn(i, Vector3{0.0f, 0.0f, 0.0f, 1.0f});
    // Streams and one-shots first sit out one random life hidden, which
    // staggers their start.
    particles[i].waiting = emitter->mode != 0;
  }
}

ParticleSystem::~ParticleSystem() { delete[] particles; }

void ParticleSystem::spawn(int index, Vector3 origin) {
  Particle& p = particles[index];
  p.life = drawR() * settings.lifeRange + settings.lifeMin;
  drawR();
  drawR();
  const float speed = drawR() * settings.speedRange + settings.speedMin;
  Vector3 offset{0.0f, 0.0f, 0.0f, 1.0f};
  Vector3 direction{0.0f, 0.0f, 0.0f, 1.0f};
  emitter->emit(offset, direction);
  p.velocity.x = direction.x * speed;
  p.velocity.y = direction.y * speed;
  p.velocity.z = direction.z * speed;
  p.colour = settings.colour;
  p.colour.x += drawR() * settings.colourVariation.x;
  p.colour.y += drawR() * settings.colourVariation.y;
  p.colour.z += drawR() * settings.colourVariation.z;
  p.size = drawR() * settings.sizeRange + settings.sizeMin;
  p.age = 0.0f;
  p.position = Vector3{origin.x + offset.x, origin.y + offset.y, origin.z + offset.z, 1.0f};
  p.waiting = false;
}

void ParticleSystem::update() {
  if (updated) return;
  TransformNode::update();
  if (emitter->mode == 0) return;
  float m[16];
  transformation->copyMatrix(m);
  // Only the translation: the node's rotation and scale never reach particles.
  const Vector3 origin{m[12], m[13], m[14], 1.0f};
  const float dt = gClock->frameDelta;
  const int n = poolSize();
  for (int i = 0; i < n; ++i) {
    Particle& p = particles[i];
    p.velocity.y += settings.gravity * dt;
    p.position.x += p.velocity.x * dt;
    p.position.y += p.velocity.y * dt;
    p.position.z += p.velocity.z * dt;
    p.life -= dt;
    p.age += dt;
    if (!(p.life > 0.0f) && (emitter->mode == 1 || p.waiting)) spawn(i, origin);
    // After the respawn on purpose: a fresh particle below the floor is
    // bounced in the same frame.
    if (settings.bounce && p.position.y <= settings.floorHeight) {
      p.position.y = settings.floorHeight;
      p.velocity.y = -p.velocity.y * 0.6f;
    }
  }
}

void ParticleSystem::begin() {
  const bool drawing = gFrame.drawing();
  if (drawing) {
    if (gShaders.depthPass)
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    else
      glBlendFunc(settings.blendSrc, settings.blendDst);
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
  }
  gShaders.useProgram(SpriteProgram);
  if (drawing) bindTexturePair(colourMap, alphaMap);
  if (emitter->mode == 0) {
    gFrame.pushMatrix();
    gFrame.multMatrix(transformation->matrix());
  }
}

void ParticleSystem::draw() {
  if (!gFrame.drawing()) return;
  GLfloat m[16];
  glGetFloatv(GL_MODELVIEW_MATRIX, m);
  // The viewer's axes in the current drawing space: the modelview's rows.
  const float rx = m[0], ry = m[4], rz = m[8];
  const float ux = m[1], uy = m[5], uz = m[9];
  const bool fading = settings.fade && emitter->mode != 0;
  const int n = poolSize();
  GLfloat projection[16];
  GLint viewport[4] = {0, 0, 0, 0};
  const bool outlined = outline.levels() > 0;
  if (outlined) {
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
  }
  // All sprites go in one GL_TRIANGLES draw: a begin/end pair per sprite
  // costs a software renderer more than the sprite itself. Each sprite is the
  // two triangles its strip (0,0) (1,0) (0,1) (1,1) would give, (v0 v1 v2)
  // and (v2 v1 v3), in pool order, so the same fragments blend in the same
  // order. An empty pool draws nothing and leaves the current colour and
  // texture coordinate untouched.
  batch.clear();
  for (int i = 0; i < n; ++i) {
    const Particle& p = particles[i];
    // A moving particle shows for the first half of its life only; one that
    // died for good (life below 0) never again.
    if (p.waiting || p.life < p.age) continue;
    float s = p.size;
    if (fading) {
      if (settings.fadeOutTime > p.life)
        s = (settings.fadeOutTime - p.life) * p.size;
      else if (settings.fadeInTime > p.age)
        s = (p.age / settings.fadeInTime) * p.size;
    }
    const float ax = (rx + ux) * s, ay = (ry + uy) * s, az = (rz + uz) * s;  // right + up
    const float bx = (rx - ux) * s, by = (ry - uy) * s, bz = (rz - uz) * s;  // right - up
    const Vector3& c = p.position;
    const GLfloat v0[3] = {c.x - ax, c.y - ay, c.z - az};
    const GLfloat v1[3] = {c.x + bx, c.y + by, c.z + bz};
    const GLfloat v2[3] = {c.x - bx, c.y - by, c.z - bz};
    const GLfloat v3[3] = {c.x + ax, c.y + ay, c.z + az};
    const GLfloat colour[3] = {p.colour.x, p.colour.y, p.colour.z};
    const int level = outlined ? levelBound(m, projection, viewport, outline.baseSize(), v0, v1, v2) : -1;
    if (level < 0) {
      batch.add(colour, v0, v1, v2, v3);
      continue;
    }
    const std::vector<CoverageOutline::Point>& shape = outline.outline(level);
    if (shape.empty()) continue;  // black at every level it may read: adds nothing
    // The corner at texture coordinate (u, v) of the quad v0 v1 v2 v3.
    GLfloat corners[3 * CoverageOutline::MaxCorners], coords[2 * CoverageOutline::MaxCorners];
    const int count = std::min(static_cast<int>(shape.size()), CoverageOutline::MaxCorners);
    for (int k = 0; k < count; ++k) {
      const float a = shape[k].u * 2.0f - 1.0f, b = shape[k].v * 2.0f - 1.0f;
      corners[3 * k] = c.x + (rx * a + ux * b) * s;
      corners[3 * k + 1] = c.y + (ry * a + uy * b) * s;
      corners[3 * k + 2] = c.z + (rz * a + uz * b) * s;
      coords[2 * k] = shape[k].u;
      coords[2 * k + 1] = shape[k].v;
    }
    batch.addPolygon(colour, count, corners, coords);
  }
  batch.draw();
}

void ParticleSystem::end() {
  if (emitter->mode == 0) gFrame.popMatrix();
  updated = false;
  if (gFrame.drawing()) {
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
  }
  gShaders.useProgram(0);
}
