#include "particles/ParticleSystem.h"

#include <GL/glew.h>

#include <cstdlib>

#include "geometry/SpriteBatch.h"
#include "gpu/ShaderLibrary.h"
#include "gpu/TextureTable.h"
#include "particles/ParticleEmitter.h"
#include "runtime/DemoClock.h"

namespace {

float drawR() { return static_cast<float>(rand() % 1000) / 1000.0f; }

}  // namespace

ParticleSystem::ParticleSystem(ParticleSettings settings, int colourMap, int alphaMap, ParticleEmitter* emitter,
                               Transformation* transformation)
    : TransformNode(transformation),
      particles(nullptr),
      emitter(emitter),
      colourMap(colourMap),
      alphaMap(alphaMap),
      settings(settings),
      batch(settings.count) {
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
  if (gShaders.depthPass)
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  else
    glBlendFunc(settings.blendSrc, settings.blendDst);
  glEnable(GL_BLEND);
  glDepthMask(GL_FALSE);
  gShaders.useProgram(SpriteProgram);
  bindTexturePair(colourMap, alphaMap);
  if (emitter->mode == 0) {
    glPushMatrix();
    glMultMatrixf(transformation->matrix());
  }
}

void ParticleSystem::draw() {
  GLfloat m[16];
  glGetFloatv(GL_MODELVIEW_MATRIX, m);
  // The viewer's axes in the current drawing space: the modelview's rows.
  const float rx = m[0], ry = m[4], rz = m[8];
  const float ux = m[1], uy = m[5], uz = m[9];
  const bool fading = settings.fade && emitter->mode != 0;
  const int n = poolSize();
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
    batch.add(colour, v0, v1, v2, v3);
  }
  batch.draw();
}

void ParticleSystem::end() {
  if (emitter->mode == 0) glPopMatrix();
  updated = false;
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  gShaders.useProgram(0);
}
