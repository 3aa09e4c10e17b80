// Vector and matrix operations, cross-checked against the OpenGL
// implementation's own matrix stack where GL has an equivalent.
#include <cmath>

#include "animation/Matrix4.h"
#include "animation/Vector3.h"
#include "tests/support/GLTest.h"

namespace {

// These tests check the vector and matrix functions in two ways: against hand-worked numbers, and
// against what OpenGL builds on its own modelview stack. The TEST cases use no GL calls, while the
// MatrixMathGL cases load or rotate the modelview matrix, read it back and compare all 16
// elements. Matrices are float[16] in column-major order, so elements 12 to 14 hold the
// translation. Angles are in radians and are converted to degrees only for glRotatef.
const float Pi = 3.14159265f;

// M * (x, y, z, 1) for a column-major matrix.
Vector3 transformPoint(const float* m, float x, float y, float z) {
  // The bottom row (elements 3, 7, 11 and 15) is ignored and w is set to 1, so the result is right
  // only for affine matrices.
  return Vector3{m[0] * x + m[4] * y + m[8] * z + m[12], m[1] * x + m[5] * y + m[9] * z + m[13],
                 m[2] * x + m[6] * y + m[10] * z + m[14], 1.0f};
}

void expectMatrixNear(const float* expected, const float* actual, float tolerance) {
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(expected[i], actual[i], tolerance) << "element " << i;
}

// w is not compared, so tests that care about it check it themselves. A tolerance of 0 demands
// exact equality.
void expectPointNear(const Vector3& p, float x, float y, float z, float tolerance = 1e-6f) {
  EXPECT_NEAR(p.x, x, tolerance);
  EXPECT_NEAR(p.y, y, tolerance);
  EXPECT_NEAR(p.z, z, tolerance);
}

// A matrix with no symmetry to hide a transposed or reordered product.
const float Skewed[16] = {0.8f, 0.3f, -0.2f, 0.0f, -0.4f, 1.5f, 0.6f, 0.0f,
                          0.25f, -0.7f, 1.1f, 0.0f, 3.0f, -2.0f, 5.0f, 1.0f};
// Elements 3 and 11 (0.1 and -0.2) make the bottom row differ from 0 0 0 1, so a product or
// inverse that assumes an affine matrix fails on this input.
const float Other[16] = {1.2f, -0.5f, 0.4f, 0.1f, 0.3f, 0.9f, -0.8f, 0.0f,
                         -0.6f, 0.2f, 1.3f, -0.2f, -1.0f, 4.0f, 0.5f, 1.0f};

TEST(VectorMath, NormalizeLeavesZeroAloneAndKeepsW) {
  Vector3 zero{0.0f, 0.0f, 0.0f, 1.0f};
  normalize(&zero);
  expectPointNear(zero, 0.0f, 0.0f, 0.0f, 0.0f);
  EXPECT_FALSE(std::isnan(zero.x));

  // w must stay out of the length: sqrt(9 + 0 + 16) is 5, and dividing by it gives 0.6 and 0.8
  // while w remains 7.
  Vector3 v{3.0f, 0.0f, 4.0f, 7.0f};
  EXPECT_EQ(length(&v), 5.0f);
  normalize(&v);
  expectPointNear(v, 0.6f, 0.0f, 0.8f);
  EXPECT_EQ(v.w, 7.0f);
}

TEST(VectorMath, CrossIsRightHandedAndMayAliasItsInputs) {
  // The nines in out show up any component that cross fails to write; w must come back as 1.
  Vector3 x{1, 0, 0, 0}, y{0, 1, 0, 0}, out{9, 9, 9, 9};
  cross(&out, &x, &y);
  expectPointNear(out, 0.0f, 0.0f, 1.0f, 0.0f);
  EXPECT_EQ(out.w, 1.0f);

  Vector3 a{1.0f, 2.0f, 3.0f}, b{-2.0f, 0.5f, 4.0f};
  Vector3 expected;
  cross(&expected, &a, &b);
  // The copies let the output overlap the first input, then the second. The right answer is (6.5,
  // -10, 4.5); writing x into a before computing y would give 3 * -2 - 6.5 * 4 = -32 instead of
  // -10.
  Vector3 inA = a, inB = b;
  cross(&inA, &inA, &b);
  cross(&inB, &a, &inB);
  expectPointNear(inA, expected.x, expected.y, expected.z, 0.0f);
  expectPointNear(inB, expected.x, expected.y, expected.z, 0.0f);
}

// Pushes the modelview matrix once the base fixture is set up and pops it before the base is torn
// down, so a test may overwrite the current matrix freely.
class MatrixMathGL : public GLTest {
 protected:
  void SetUp() override {
    GLTest::SetUp();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
  }
  void TearDown() override {
    glPopMatrix();
    GLTest::TearDown();
  }
  void readModelview(float* out) { glGetFloatv(GL_MODELVIEW_MATRIX, out); }
};

TEST_F(MatrixMathGL, AxisRotationsEqualGlRotateForTheUnitAxes) {
  typedef void (*Builder)(float*, float);
  struct Axis {
    Builder build;
    float x, y, z;
  } axes[] = {{rotationX, 1, 0, 0}, {rotationY, 0, 1, 0}, {rotationZ, 0, 0, 1}};
  // The list covers a negative angle, a quarter turn and one beyond half a turn (4 radians is
  // about 229 degrees), so sign errors in sine or cosine show.
  const float angles[] = {0.3f, -1.2f, Pi / 2, 2.5f, 4.0f};
  for (const Axis& axis : axes) {
    for (float angle : angles) {
      float ours[16], gl[16];
      axis.build(ours, angle);
      glLoadIdentity();
      glRotatef(angle * 180.0f / Pi, axis.x, axis.y, axis.z);
      readModelview(gl);
      SCOPED_TRACE(testing::Message() << "axis " << axis.x << axis.y << axis.z << " angle " << angle);
      expectMatrixNear(gl, ours, 2e-6f);
    }
  }
}

TEST_F(MatrixMathGL, AxisRotationIsTheTransposeOfGlRotate) {
  // Any axis: axisRotation(a) is what glRotatef builds for -a.
  Vector3 axis{1.0f, -2.0f, 0.5f};
  // GL gets its own normalised copy, because axisRotation writes to the axis it is handed.
  Vector3 unit = axis;
  normalize(&unit);
  float ours[16], gl[16];
  axisRotation(&axis, ours, 0.7f);
  glLoadIdentity();
  glRotatef(-0.7f * 180.0f / Pi, unit.x, unit.y, unit.z);
  readModelview(gl);
  expectMatrixNear(gl, ours, 2e-6f);
}

TEST_F(MatrixMathGL, ProductOrderMatchesGlMultMatrix) {
  // GL: current = second, then current * first.
  float ours[16], gl[16];
  multiplyMatrices(Skewed, ours, Other);
  glLoadMatrixf(Other);
  glMultMatrixf(Skewed);
  readModelview(gl);
  expectMatrixNear(gl, ours, 1e-5f);

  // The swapped order is a separate check because the two products differ. This time Other, with
  // its uneven bottom row, is the one applied first.
  multiplyMatrices(Other, ours, Skewed);
  glLoadMatrixf(Skewed);
  glMultMatrixf(Other);
  readModelview(gl);
  expectMatrixNear(gl, ours, 1e-5f);
}

TEST(MatrixMath, RotationDirections) {
  float m[16];
  // The same quarter turn about z sends (1, 0, 0) to +y through rotationZ but to -y through
  // axisRotation, so the two cannot be exchanged without negating the angle.
  rotationZ(m, Pi / 2);
  expectPointNear(transformPoint(m, 1, 0, 0), 0.0f, 1.0f, 0.0f);

  Vector3 z{0, 0, 1};
  axisRotation(&z, m, Pi / 2);
  expectPointNear(transformPoint(m, 1, 0, 0), 0.0f, -1.0f, 0.0f);
}

TEST(MatrixMath, AxisRotationNormalisesTheCallersAxis) {
  Vector3 axis{0.0f, 2.0f, 0.0f, 1.0f};
  float ours[16], expected[16];
  axisRotation(&axis, ours, 0.9f);
  // The caller's vector itself changes from length 2 to length 1, a side effect that code reusing
  // the axis will see.
  expectPointNear(axis, 0.0f, 1.0f, 0.0f, 0.0f);
  rotationY(expected, -0.9f);
  expectMatrixNear(expected, ours, 1e-6f);
}

TEST(MatrixMath, ProductAppliesFirstThenSecond) {
  float translate[16], rotate[16], out[16];
  identityMatrix(translate);
  translate[12] = 1.0f;
  rotationZ(rotate, Pi / 2);
  // The origin moves to (1, 0, 0) and then turns to (0, 1, 0). In the reverse order it would end
  // at (1, 0, 0).
  multiplyMatrices(translate, out, rotate);
  expectPointNear(transformPoint(out, 0, 0, 0), 0.0f, 1.0f, 0.0f);
}

TEST(MatrixMath, InverseOfRigidMatrixIsTransposeAndNegatedTranslation) {
  float rotation[16], rigid[16], inverse[16];
  Vector3 axis{0.3f, 1.0f, -0.4f};
  axisRotation(&axis, rotation, 1.1f);
  for (int i = 0; i < 16; ++i) rigid[i] = rotation[i];
  rigid[12] = 4.0f;
  rigid[13] = -3.0f;
  rigid[14] = 2.5f;
  invertMatrix(inverse, rigid);

  for (int c = 0; c < 3; ++c)
    for (int r = 0; r < 3; ++r) EXPECT_NEAR(inverse[4 * c + r], rigid[4 * r + c], 1e-6f);
  for (int r = 0; r < 3; ++r) {
    // Elements 4r to 4r + 2 are column r of the rotation, so t is minus that column's dot product
    // with the translation, which is row r of -R^T * T.
    float t = -(rigid[4 * r + 0] * rigid[12] + rigid[4 * r + 1] * rigid[13] + rigid[4 * r + 2] * rigid[14]);
    EXPECT_NEAR(inverse[12 + r], t, 1e-5f);
  }
  EXPECT_NEAR(inverse[15], 1.0f, 1e-6f);
}

TEST(MatrixMath, InverseOfScaledAndGeneralMatricesRoundTrips) {
  float scaled[16];
  identityMatrix(scaled);
  scaled[0] = 2.0f;
  scaled[5] = 0.25f;
  scaled[10] = -4.0f;
  scaled[12] = 7.0f;
  // None of these can be inverted by transposing. In scaled, x becomes 2x + 7, so its inverse
  // needs 0.5 and a translation of -3.5.
  const float* inputs[] = {scaled, Skewed, Other};
  for (const float* in : inputs) {
    float inverse[16], product[16], twice[16], identity[16];
    invertMatrix(inverse, in);
    multiplyMatrices(in, product, inverse);
    identityMatrix(identity);
    expectMatrixNear(identity, product, 1e-5f);
    invertMatrix(twice, inverse);
    expectMatrixNear(in, twice, 1e-5f);
  }
}

TEST(MatrixMath, SingularInputGivesNonFiniteElements) {
  float singular[16] = {};
  singular[0] = 1.0f;
  singular[5] = 1.0f;  // row 2 and 3 zero: no inverse exists
  float out[16];
  invertMatrix(out, singular);
  bool anyNonFinite = false;
  // One infinite or NaN element is enough; the test does not fix which elements are affected.
  for (float v : out) anyNonFinite |= !std::isfinite(v);
  EXPECT_TRUE(anyNonFinite);
}

}  // namespace
