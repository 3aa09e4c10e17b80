/*
 * Provides vector and scalar helpers that take root, sine and cosine in double and round the
 * result to float.
 */
#include "animation/Vector3.h"

#include <cmath>

float sqrtSingle(float v) { return static_cast<float>(std::sqrt(static_cast<double>(v))); }
float sinSingle(float angle) { return static_cast<float>(std::sin(static_cast<double>(angle))); }
float cosSingle(float angle) { return static_cast<float>(std::cos(static_cast<double>(angle))); }

float length(const Vector3* v) {
  float sum = (v->x * v->x + v->y * v->y) + v->z * v->z;
  return sqrtSingle(sum);
}

void normalize(Vector3* v) {
  float n = length(v);
  // Also catches components so small that their squares underflow to 0.
  if (n == 0.0f) return;
  v->x /= n;
  v->y /= n;
  v->z /= n;
}

Vector3* cross(Vector3* out, const Vector3* a, const Vector3* b) {
  float x = a->y * b->z - a->z * b->y;
  float y = a->z * b->x - a->x * b->z;
  // Right-handed: X cross Y gives z = 1 * 1 - 0 * 0 = 1.
  float z = a->x * b->y - a->y * b->x;
  out->x = x;
  out->y = y;
  out->z = z;
  out->w = 1.0f;
  return out;
}
