/*
 * Fills caller-supplied arrays of sixteen floats with identity, rotation, product and inverse
 * matrices. The single-axis rotations start from identityMatrix and then overwrite four elements,
 * while axisRotation writes all sixteen itself. Angles are in radians, because they reach the sine
 * and cosine helpers unchanged.
 */
#include "animation/Matrix4.h"

void identityMatrix(float* out) {
  for (int i = 0; i < 16; ++i) out[i] = 0.0f;
  out[0] = out[5] = out[10] = out[15] = 1.0f;
}

void rotationX(float* out, float angle) {
  float co = cosSingle(angle), si = sinSingle(angle);
  identityMatrix(out);
  out[5] = co;
  out[6] = si;
  out[9] = -si;
  out[10] = co;
}

void rotationY(float* out, float angle) {
  float co = cosSingle(angle), si = sinSingle(angle);
  identityMatrix(out);
  out[0] = co;
  // The minus sits on the other element than in rotationX and rotationZ: a quarter turn takes +Z
  // to +X and +X to -Z.
  out[2] = -si;
  out[8] = si;
  out[10] = co;
}

void rotationZ(float* out, float angle) {
  float co = cosSingle(angle), si = sinSingle(angle);
  identityMatrix(out);
  out[0] = co;
  out[1] = si;
  out[4] = -si;
  out[5] = co;
}

void axisRotation(Vector3* axis, float* out, float angle) {
  float co = cosSingle(angle), si = sinSingle(angle);
  float t = 1.0f - co;
  float squared = axis->x * axis->x + axis->y * axis->y + axis->z * axis->z;
  // A zero axis stays zero through normalize, and the upper 3x3 then becomes cos(angle) times the
  // identity.
  if (squared != 1.0f) normalize(axis);
  float x = axis->x, y = axis->y, z = axis->z;
  out[0] = co + x * x * t;
  // For the unit Z axis and a quarter turn this is -1, where rotationZ puts +1.
  out[1] = x * y * t - z * si;
  out[2] = x * z * t + y * si;
  out[3] = 0.0f;
  out[4] = x * y * t + z * si;
  out[5] = co + y * y * t;
  out[6] = y * z * t - x * si;
  out[7] = 0.0f;
  out[8] = x * z * t - y * si;
  out[9] = y * z * t + x * si;
  out[10] = co + z * z * t;
  out[11] = 0.0f;
  out[12] = out[13] = out[14] = 0.0f;
  out[15] = 1.0f;
}

float* multiplyMatrices(const float* first, float* out, const float* second) {
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      float sum = 0.0f;
      // Reads as first * second by rows, which is second * first in column-major terms. With first
      // a translation by 1 along X and second a scale by 2, out[12] = 1 * 2 = 2: the offset is
      // scaled too.
      for (int k = 0; k < 4; ++k) sum += first[4 * i + k] * second[4 * k + j];
      // Stored while later sums still read both inputs, hence the ban on aliasing.
      out[4 * i + j] = sum;
    }
  }
  return out;
}

void invertMatrix(float* out, const float* in) {
  // a(r, c) is row r, column c of the column-major input.
  auto a = [in](int r, int c) { return in[4 * c + r]; };

  // 2x2 sub-determinants of rows 0-1 (s) and rows 2-3 (c); each cofactor is
  // then a three-term combination of one row's elements with them.
  float s0 = a(0, 0) * a(1, 1) - a(1, 0) * a(0, 1);
  float s1 = a(0, 0) * a(1, 2) - a(1, 0) * a(0, 2);
  float s2 = a(0, 0) * a(1, 3) - a(1, 0) * a(0, 3);
  float s3 = a(0, 1) * a(1, 2) - a(1, 1) * a(0, 2);
  float s4 = a(0, 1) * a(1, 3) - a(1, 1) * a(0, 3);
  float s5 = a(0, 2) * a(1, 3) - a(1, 2) * a(0, 3);
  // The numbering matches the s values by column pair: c5 and s5 both take columns 2 and 3, c0 and
  // s0 columns 0 and 1.
  float c5 = a(2, 2) * a(3, 3) - a(3, 2) * a(2, 3);
  float c4 = a(2, 1) * a(3, 3) - a(3, 1) * a(2, 3);
  float c3 = a(2, 1) * a(3, 2) - a(3, 1) * a(2, 2);
  float c2 = a(2, 0) * a(3, 3) - a(3, 0) * a(2, 3);
  float c1 = a(2, 0) * a(3, 2) - a(3, 0) * a(2, 2);
  float c0 = a(2, 0) * a(3, 1) - a(3, 0) * a(2, 1);

  // adj[4c + r] is the adjugate's row r, column c, laid out like the output.
  float adj[16];
  // A cofactor leaves out its own row, so adj[0..7], from input rows 0 and 1, use the c values and
  // adj[8..15] the s values.
  adj[0] = a(1, 1) * c5 - a(1, 2) * c4 + a(1, 3) * c3;
  adj[4] = -a(0, 1) * c5 + a(0, 2) * c4 - a(0, 3) * c3;
  adj[8] = a(3, 1) * s5 - a(3, 2) * s4 + a(3, 3) * s3;
  adj[12] = -a(2, 1) * s5 + a(2, 2) * s4 - a(2, 3) * s3;
  adj[1] = -a(1, 0) * c5 + a(1, 2) * c2 - a(1, 3) * c1;
  adj[5] = a(0, 0) * c5 - a(0, 2) * c2 + a(0, 3) * c1;
  adj[9] = -a(3, 0) * s5 + a(3, 2) * s2 - a(3, 3) * s1;
  adj[13] = a(2, 0) * s5 - a(2, 2) * s2 + a(2, 3) * s1;
  adj[2] = a(1, 0) * c4 - a(1, 1) * c2 + a(1, 3) * c0;
  adj[6] = -a(0, 0) * c4 + a(0, 1) * c2 - a(0, 3) * c0;
  adj[10] = a(3, 0) * s4 - a(3, 1) * s2 + a(3, 3) * s0;
  adj[14] = -a(2, 0) * s4 + a(2, 1) * s2 - a(2, 3) * s0;
  adj[3] = -a(1, 0) * c3 + a(1, 1) * c1 - a(1, 2) * c0;
  adj[7] = a(0, 0) * c3 - a(0, 1) * c1 + a(0, 2) * c0;
  adj[11] = -a(3, 0) * s3 + a(3, 1) * s1 - a(3, 2) * s0;
  adj[15] = a(2, 0) * s3 - a(2, 1) * s1 + a(2, 2) * s0;

  // Expanded along row 0 of the input. Not tested for zero on purpose: a
  // singular matrix yields inf/nan, which callers accept.
  float det = in[0] * adj[0] + in[4] * adj[1] + in[8] * adj[2] + in[12] * adj[3];
  // A uniform scale by 2 has adj[0] = 4 and det = 8, so out[0] = 0.5.
  float inv = 1.0f / det;
  for (int i = 0; i < 16; ++i) out[i] = adj[i] * inv;
}
