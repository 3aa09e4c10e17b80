// ParticleSystem: a scene node owning a fixed pool of camera-facing sprites.
// The emitter places and aims each spawn; the system gives it life, speed,
// colour and size, moves it under gravity, bounces it off a floor and
// respawns it, according to the emitter's mode:
//   0 static   - placed once, never updated, drawn in the node's own space;
//   1 stream   - respawned for ever at the node's current origin;
//   2 one-shot - spawned once after a hidden first life, then dead for good.
// In modes 1 and 2 particles keep the origin they were spawned at (moving the
// node leaves a trail) and the node's matrix is not applied when drawing.
// A sprite big enough on screen is drawn as its alpha map's outline
// (CoverageOutline) instead of its whole quad: the fragments left out read
// black coverage, so they blend as nothing in either pass.
// It allocates nothing after construction; it does not own its emitter or
// transformation.
#pragma once

#include "animation/Vector3.h"
#include "geometry/SpriteBatch.h"
#include "gpu/CoverageOutline.h"
#include "particles/ParticleSettings.h"
#include "scene/TransformNode.h"

class ParticleEmitter;

struct Particle {
  Vector3 position;
  float life;  // remaining seconds; counts down
  Vector3 velocity;
  Vector3 colour;
  float size;    // half the sprite's edge
  bool waiting;  // hidden until its first (re)spawn
  float age;     // seconds since the last spawn
};

class ParticleSystem : public TransformNode {
 public:
  ParticleSystem(ParticleSettings settings, int colourMap, int alphaMap, ParticleEmitter* emitter,
                 Transformation* transformation);
  ~ParticleSystem() override;

  // (Re)initialises one particle. Random draws in this order: life, two
  // discarded, speed, the emitter's own, red, green, blue, size.
  void spawn(int index, Vector3 origin);

  void update() override;
  // Blends (ordinary alpha in the depth pass whatever the settings), no depth
  // writes, program 2, the two textures on units 0 and 1; mode 0 also pushes
  // the node matrix.
  void begin() override;
  void draw() override;
  // Mode 0 pops; then blending off, depth writes on, fixed function.
  void end() override;

  Particle* particles;
  ParticleEmitter* emitter;
  int colourMap;
  int alphaMap;
  ParticleSettings settings;

 private:
  // Rebuilt by every draw; sized for the whole pool at construction.
  SpriteBatch batch;
  // The alpha map's, read back at construction.
  CoverageOutline outline;

  int poolSize() const { return settings.count > 0 ? settings.count : 0; }
};
