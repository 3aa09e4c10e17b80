/*
 * Turns rand() draws, or for the spiral a running angle, into a start offset and a flight
 * direction. Both helpers draw once per call, so the number and order of calls in an emit() decide
 * what later users of rand() get. The box shapes normalise their direction; the others build unit
 * vectors from sines and cosines.
 */
#include "particles/ParticleEmitter.h"

#include <cmath>
#include <cstdlib>

#include "runtime/DemoClock.h"

namespace {

// r in [0, 1) and s in [-1, 1), in steps of 0.001 and 0.002.
float drawR() { return static_cast<float>(rand() % 1000) / 1000.0f; }
float drawS() { return 2.0f * drawR() - 1.0f; }

}  // namespace

void BoxEmitter::emit(Vector3& offset, Vector3& direction) {
  offset.x = drawS() * width * 0.5f;
  offset.y = drawS() * height * 0.5f;
  offset.z = drawS() * depth * 0.5f;
  direction.x = drawS();
  direction.y = drawS();
  direction.z = drawS();
  normalize(&direction);
}

void BoxEdgeEmitter::emit(Vector3& offset, Vector3& direction) {
  // An even choice between the two pairs of edges, whatever their lengths; both branches take two
  // draws, so the sequence stays in step.
  if (drawS() >= 0.0f) {
    offset.x = drawS() * width * 0.5f;
    offset.z = drawS() > 0.0f ? depth * 0.5f : depth * -0.5f;
  } else {
    offset.z = drawS() * depth * 0.5f;
    offset.x = drawS() > 0.0f ? width * 0.5f : width * -0.5f;
  }
  offset.y = 0.0f;
  direction.x = drawR();
  direction.y = drawS();
  direction.z = drawR();
  // Mirrors the non-negative draw so that x points away from the centre.
  if (offset.x < 0.0f) direction.x = -direction.x;
  if (offset.z < 0.0f) direction.z = -direction.z;
  normalize(&direction);
}

void SphereEmitter::emit(Vector3& offset, Vector3& direction) {
  const float a = drawR() * 3.1415927f;
  const float b = drawR() * 6.2831855f;
  direction.x = cosSingle(a) * sinSingle(b);
  direction.y = sinSingle(a) * sinSingle(b);
  direction.z = cosSingle(b);
  offset.x = direction.x * radius;
  offset.y = direction.y * radius;
  offset.z = direction.z * radius;
}

void SpiralEmitter::emit(Vector3& offset, Vector3& direction) {
  angle += gClock->frameDelta * 0.2f;
  const float a = angle + phase;
  direction.x = sinSingle(a);
  direction.y = 0.0f;
  direction.z = cosSingle(a);
  offset.x = offset.y = offset.z = 0.0f;
}
