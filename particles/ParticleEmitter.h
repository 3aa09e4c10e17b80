// ParticleEmitter and its four shapes: where a spawned particle starts
// (offset from the system's origin) and which way it flies (a direction the
// system scales by a random speed), plus the mode that makes the system
// static (0), streaming (1) or one-shot (2).
// It does not choose life, speed, colour or size; the particle system does.
// Every emit() takes its rand() draws in a fixed order shared by the whole
// production; builders set the fields directly, mode first.
#pragma once

#include "animation/Vector3.h"

class ParticleEmitter {
 public:
  // Writes x, y, z of both outputs and leaves their w alone; callers pass
  // both as (0, 0, 0, 1).
  virtual void emit(Vector3& offset, Vector3& direction) = 0;

  virtual ~ParticleEmitter() = default;

  int mode = 0;
};

// A random point inside a width x height x depth box centred on the origin,
// flying in a random direction.
class BoxEmitter : public ParticleEmitter {
 public:
  void emit(Vector3& offset, Vector3& direction) override;

  float width = 0.0f;
  float height = 0.0f;
  float depth = 0.0f;
};

// A random point on the outline of a width x depth rectangle in the y = 0
// plane, flying upwards-ish and outwards. `height` is not used.
class BoxEdgeEmitter : public ParticleEmitter {
 public:
  void emit(Vector3& offset, Vector3& direction) override;

  float width = 0.0f;
  float height = 0.0f;
  float depth = 0.0f;
};

// A point on a sphere of `radius`, flying radially outwards. Uniform in the
// two angles, so the points crowd towards the poles of the z axis.
class SphereEmitter : public ParticleEmitter {
 public:
  void emit(Vector3& offset, Vector3& direction) override;

  float radius = 0.0f;
};

// A horizontal spray from the origin whose heading turns by 0.2 rad per second
// of frame delta at every emit (faster in frames with more respawns).
class SpiralEmitter : public ParticleEmitter {
 public:
  void emit(Vector3& offset, Vector3& direction) override;

  float angle = 0.0f;
  float phase = 0.0f;
};
