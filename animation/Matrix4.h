// Matrix4 and the matrix builders: axis rotations, rotation about an arbitrary
// axis, product and general inverse, all in single precision.
// Matrices are plain arrays of sixteen floats in OpenGL column-major order
// (m[4*c + r] is row r, column c; translation in m[12..14]) so they pass
// straight to glMultMatrixf/glLoadMatrixf. Nothing here allocates or touches GL.
#pragma once

#include "animation/Vector3.h"

struct Matrix4 {
  float m[16];
};

void identityMatrix(float* out);

// Counter-clockwise for positive angles looking down the axis towards the
// origin: the matrices glRotatef builds for the unit axes.
void rotationX(float* out, float angle);
void rotationY(float* out, float angle);
void rotationZ(float* out, float angle);

// TRAP: the transpose of the counter-clockwise rotation, so for the unit X
// axis it equals rotationX(-angle). If the axis is not exactly unit length it
// is normalised in place: the caller's vector changes.
void axisRotation(Vector3* axis, float* out, float angle);

// out = second * first: a point goes through first, then through second.
// out must not alias either input. Returns out.
float* multiplyMatrices(const float* first, float* out, const float* second);

// out = in^-1 by cofactors. The determinant is not tested: a singular input
// gives non-finite elements. out must not alias in.
void invertMatrix(float* out, const float* in);
