// Vector3 and the single-precision vector and scalar operations shared by the
// animation, camera, spline, mesh and particle code.
// Operands go by pointer and nothing allocates; the operations read and write
// x, y, z only (w is left alone unless an operation says otherwise).
#pragma once

// Points and directions carry w = 1; the default member values make
// Vector3{x, y, z} such a point.
struct Vector3 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 1.0f;
};

// Scalar functions computed in the processor's precision and rounded to float
// once, so every caller gets the same rounding whatever libm offers for float.
float sqrtSingle(float v);
float sinSingle(float angle);
float cosSingle(float angle);

// sqrt((x*x + y*y) + z*z), the sum rounded to float before the root.
float length(const Vector3* v);

// In place. A zero vector is left as it is (no division by zero); w untouched.
void normalize(Vector3* v);

// out = a x b with out.w = 1. out may alias a or b: all inputs are read first.
Vector3* cross(Vector3* out, const Vector3* a, const Vector3* b);
