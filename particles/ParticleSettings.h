// ParticleSettings: the plain record a scene builder fills, field by field
// from these defaults, and hands by value to a ParticleSystem.
// Note the order: for life and speed the random range comes before the fixed
// minimum; for size the minimum comes first.
#pragma once

#include <GL/glew.h>

#include "animation/Vector3.h"

struct ParticleSettings {
  float gravity = -9.82f;  // added to the y velocity per second
  int count = 100;         // pool size; below 1 the system draws nothing
  float lifeRange = 2.0f;
  float lifeMin = 2.0f;
  float speedRange = 5.0f;
  float speedMin = 1.0f;
  float sizeMin = 0.5f;  // sprite half-size
  float sizeRange = 0.0f;
  float floorHeight = 0.0f;
  float fadeInTime = 0.0f;   // seconds over which a new particle grows
  float fadeOutTime = 0.0f;  // remaining life below which the size changes
  GLenum blendSrc = GL_SRC_ALPHA;
  GLenum blendDst = GL_ONE;  // additive unless the builder says otherwise
  bool fade = false;
  bool bounce = false;
  Vector3 colour = {1.0f, 1.0f, 1.0f, 1.0f};
  Vector3 colourVariation = {0.0f, 0.0f, 0.0f, 1.0f};
};
