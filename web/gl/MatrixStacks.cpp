/*
 * Keeps three matrix stacks and implements the GL matrix calls on them. Each call that builds a
 * transform fills a ShimMatrix and passes it to multiply, which offers it to the recorder first
 * and otherwise folds it into the top of the stack that mode selects; the two load calls replace
 * the top in the same way. Each stack holds at least one matrix from construction on, which is
 * what lets top() use back() without a check.
 */
#include "web/gl/MatrixStacks.h"

#include <cmath>
#include <utility>

#include "web/gl/ShimErrors.h"

MatrixStacks gMatrices;

ShimMatrix ShimMatrix::identity() {
  ShimMatrix r{};
  r.m[0] = r.m[5] = r.m[10] = r.m[15] = 1.0f;
  return r;
}

// Element (row, c) sits at [4 * c + row]. The result is built in a separate matrix, so multiply
// can assign it back to the operand it came from.
ShimMatrix ShimMatrix::times(const ShimMatrix& b) const {
  ShimMatrix r;
  for (int c = 0; c < 4; ++c)
    for (int row = 0; row < 4; ++row) {
      float s = 0.0f;
      for (int k = 0; k < 4; ++k) s += m[4 * k + row] * b.m[4 * c + k];
      r.m[4 * c + row] = s;
    }
  return r;
}

MatrixStacks::MatrixStacks()
    : modelview{ShimMatrix::identity()}, projection{ShimMatrix::identity()}, texture{ShimMatrix::identity()} {}

// Anything but projection and texture falls to modelview, so a valid stack comes back for any
// mode.
std::vector<ShimMatrix>& MatrixStacks::stack(GLenum which) {
  if (which == GL_PROJECTION) return projection;
  if (which == GL_TEXTURE) return texture;
  return modelview;
}

const std::vector<ShimMatrix>& MatrixStacks::stack(GLenum which) const {
  // The const_cast is harmless: the other overload only picks a member and changes nothing.
  return const_cast<MatrixStacks*>(this)->stack(which);
}

void MatrixStacks::push() {
  std::vector<ShimMatrix>& s = stack(mode);
  const size_t limit = mode == GL_PROJECTION ? MaxProjectionDepth : mode == GL_TEXTURE ? MaxTextureDepth : MaxModelviewDepth;
  // The size counts the bottom matrix, so the modelview stack takes 31 pushes before the 32nd is
  // refused and the stack left as it was.
  if (s.size() >= limit) return shimError(GL_STACK_OVERFLOW, "glPushMatrix");
  s.push_back(s.back());
}

void MatrixStacks::pop() {
  std::vector<ShimMatrix>& s = stack(mode);
  // The last matrix is never popped, because top() needs one.
  if (s.size() <= 1) return shimError(GL_STACK_UNDERFLOW, "glPopMatrix");
  s.pop_back();
}

void MatrixStacks::multiply(const ShimMatrix& m) {
  // A recorder that returns true has taken the matrix, and the stack stays untouched; on false it
  // is applied here. The second argument tells a multiply (false) from a load (true).
  if (recorder && recorder(m, false)) return;
  // The new matrix goes on the right, so the latest call acts on a vertex first: after
  // glTranslatef(5, 0, 0) and glScalef(2, 2, 2), x = 1 becomes 2, then 7.
  top() = top().times(m);
}

void MatrixStacks::normalMatrix(float out[9]) const {
  const float* m = modelview.back().m;
  // a = upper 3x3 (column-major); the normal matrix is inverse(a) transposed,
  // which is the cofactor matrix divided by the determinant.
  const float a00 = m[0], a10 = m[1], a20 = m[2];
  const float a01 = m[4], a11 = m[5], a21 = m[6];
  const float a02 = m[8], a12 = m[9], a22 = m[10];
  const float c00 = a11 * a22 - a12 * a21, c01 = a12 * a20 - a10 * a22, c02 = a10 * a21 - a11 * a20;
  const float c10 = a02 * a21 - a01 * a22, c11 = a00 * a22 - a02 * a20, c12 = a01 * a20 - a00 * a21;
  const float c20 = a01 * a12 - a02 * a11, c21 = a02 * a10 - a00 * a12, c22 = a00 * a11 - a01 * a10;
  const float det = a00 * c00 + a01 * c01 + a02 * c02;
  // A singular matrix gives all zeros instead of infinities. For a scale of (2, 1, 1) the
  // cofactors are 1, 2, 2 and det is 2, so the diagonal becomes 0.5, 1, 1.
  const float inv = det != 0.0f ? 1.0f / det : 0.0f;
  // Column-major: element (row r, column c) at [3c + r]; N(r, c) = C(r, c) / det.
  out[0] = c00 * inv; out[1] = c10 * inv; out[2] = c20 * inv;
  out[3] = c01 * inv; out[4] = c11 * inv; out[5] = c21 * inv;
  out[6] = c02 * inv; out[7] = c12 * inv; out[8] = c22 * inv;
  // Transposed-normal-matrix control for the stills test's negative case.
  if (gTransposeNormalMatrix)
    for (int r = 0; r < 3; ++r)
      for (int c = r + 1; c < 3; ++c) std::swap(out[3 * c + r], out[3 * r + c]);
}

namespace {

void multiplyBy(const float* values) {
  ShimMatrix m;
  for (int i = 0; i < 16; ++i) m.m[i] = values[i];
  gMatrices.multiply(m);
}

}  // namespace

extern "C" {

void glMatrixMode(GLenum mode) { gMatrices.mode = mode; }

void glLoadIdentity() {
  const ShimMatrix id = ShimMatrix::identity();
  if (gMatrices.recorder && gMatrices.recorder(id, true)) return;
  gMatrices.top() = id;
}

void glLoadMatrixf(const GLfloat* m) {
  ShimMatrix r;
  for (int i = 0; i < 16; ++i) r.m[i] = m[i];
  if (gMatrices.recorder && gMatrices.recorder(r, true)) return;
  gMatrices.top() = r;
}

void glMultMatrixf(const GLfloat* m) { multiplyBy(m); }

void glPushMatrix() { gMatrices.push(); }
void glPopMatrix() { gMatrices.pop(); }

void glTranslatef(GLfloat x, GLfloat y, GLfloat z) {
  ShimMatrix t = ShimMatrix::identity();
  t.m[12] = x;
  t.m[13] = y;
  t.m[14] = z;
  gMatrices.multiply(t);
}

void glTranslated(GLdouble x, GLdouble y, GLdouble z) {
  glTranslatef(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
}

void glScalef(GLfloat x, GLfloat y, GLfloat z) {
  ShimMatrix s = ShimMatrix::identity();
  s.m[0] = x;
  s.m[5] = y;
  s.m[10] = z;
  gMatrices.multiply(s);
}

void glRotatef(GLfloat degrees, GLfloat x, GLfloat y, GLfloat z) {
  const float length = std::sqrt(x * x + y * y + z * z);
  // A zero axis cannot be normalised, so the call leaves the matrix alone.
  if (length == 0.0f) return;
  x /= length;
  y /= length;
  z /= length;
  const float radians = degrees * static_cast<float>(M_PI / 180.0);
  const float c = std::cos(radians), s = std::sin(radians), t = 1.0f - c;
  ShimMatrix r = ShimMatrix::identity();
  // Rotation about a unit axis. For 90 degrees about z, c = 0 and s = 1 give m[1] = 1 and m[4] =
  // -1, so +x turns to +y.
  r.m[0] = x * x * t + c;     r.m[4] = x * y * t - z * s; r.m[8] = x * z * t + y * s;
  r.m[1] = y * x * t + z * s; r.m[5] = y * y * t + c;     r.m[9] = y * z * t - x * s;
  r.m[2] = x * z * t - y * s; r.m[6] = y * z * t + x * s; r.m[10] = z * z * t + c;
  gMatrices.multiply(r);
}

void glOrtho(GLdouble l, GLdouble r, GLdouble b, GLdouble t, GLdouble n, GLdouble f) {
  ShimMatrix o = ShimMatrix::identity();
  // Maps the box to -1..1 on each axis. With l = 0 and r = 800, m[0] is 0.0025 and m[12] is -1, so
  // x = 800 lands on 1.
  o.m[0] = static_cast<float>(2.0 / (r - l));
  o.m[5] = static_cast<float>(2.0 / (t - b));
  o.m[10] = static_cast<float>(-2.0 / (f - n));
  o.m[12] = static_cast<float>(-(r + l) / (r - l));
  o.m[13] = static_cast<float>(-(t + b) / (t - b));
  o.m[14] = static_cast<float>(-(f + n) / (f - n));
  gMatrices.multiply(o);
}

void glFrustum(GLdouble l, GLdouble r, GLdouble b, GLdouble t, GLdouble n, GLdouble f) {
  // Starts from zeros, not identity, since m[15] must be 0: with m[11] = -1, w becomes -z. For n =
  // 1 and f = 3, m[10] = -2 and m[14] = -3, so z = -1 gives -1 and z = -3 gives 3 / 3 = 1.
  ShimMatrix p{};
  p.m[0] = static_cast<float>(2.0 * n / (r - l));
  p.m[5] = static_cast<float>(2.0 * n / (t - b));
  p.m[8] = static_cast<float>((r + l) / (r - l));
  p.m[9] = static_cast<float>((t + b) / (t - b));
  p.m[10] = static_cast<float>(-(f + n) / (f - n));
  p.m[11] = -1.0f;
  p.m[14] = static_cast<float>(-2.0 * f * n / (f - n));
  gMatrices.multiply(p);
}

}  // extern "C"
