// Sphere construction (subdivision order, unit corners, the 6.28 / 3.14
// texture mapping, outward tangents) and what its immediate-mode draw sends.
#include <GL/glew.h>

#include <cmath>

#include "geometry/Sphere.h"
#include "gpu/ShaderLibrary.h"
#include "materials/Diffuse.h"
#include "tests/geometry/ProbePrograms.h"
#include "tests/support/Feedback.h"
#include "tests/support/GLTest.h"

namespace {

// The corners of a regular tetrahedron on the unit sphere, with T1 at the pole and the others at z
// = -1/3. For T2, 0.942809² + 0.333333² is 0.8889 + 0.1111 = 1.
const Vector3 T1{0.0f, 0.0f, 1.0f, 1.0f};
const Vector3 T2{0.0f, 0.942809f, -0.333333f, 1.0f};
const Vector3 T3{0.816497f, -0.471405f, -0.333333f, 1.0f};
const Vector3 T4{-0.816497f, -0.471405f, -0.333333f, 1.0f};

// The midpoint of an edge pushed out to the sphere; halving the sum first would change nothing
// after normalising. Opposite points would divide by zero, but no two tetrahedron corners are
// opposite.
Vector3 unitSum(const Vector3& a, const Vector3& b) {
  Vector3 s{a.x + b.x, a.y + b.y, a.z + b.z, 1.0f};
  float n = std::sqrt(s.x * s.x + s.y * s.y + s.z * s.z);
  return Vector3{s.x / n, s.y / n, s.z / n, 1.0f};
}

// A tolerance of 0 demands equal values, which the shared-tangent check uses.
void expectNear(const Vector3& got, const Vector3& want, const char* what, float tolerance = 1e-5f) {
  EXPECT_NEAR(got.x, want.x, tolerance) << what;
  EXPECT_NEAR(got.y, want.y, tolerance) << what;
  EXPECT_NEAR(got.z, want.z, tolerance) << what;
}

float dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vector3 minus(const Vector3& a, const Vector3& b) { return Vector3{a.x - b.x, a.y - b.y, a.z - b.z, 1.0f}; }

// Construction needs no GL; the material is never applied here.
Diffuse unusedMaterial(0, Vector3{1, 1, 1, 1});

TEST(SphereTest, TriangleCountsAndUnitCorners) {
  for (int depth = 0; depth <= 3; ++depth) {
    Sphere s(depth, &unusedMaterial);
    // Each level splits a triangle into four: 4 * 4^depth, so 4, 16, 64 and 256 for depths 0 to 3.
    const size_t triangles = 4u << (2 * depth);
    EXPECT_EQ(s.triangleCount, static_cast<int>(triangles)) << "depth " << depth;
    // The sizes are asserted, not just expected, because the loop below indexes the arrays by
    // corner.
    ASSERT_EQ(s.cornerPositions.size(), 3 * triangles);
    ASSERT_EQ(s.vertexRefs.size(), 3 * triangles);
    ASSERT_EQ(s.texCoordRefs.size(), 3 * triangles);
    ASSERT_EQ(s.cornerTangents.size(), 3 * triangles);
    for (size_t i = 0; i < s.cornerPositions.size(); ++i) {
      const Vector3& p = s.cornerPositions[i];
      EXPECT_NEAR(std::sqrt(dot(p, p)), 1.0f, 2e-6f) << "corner " << i;
      // On a unit sphere centred at the origin the normal is the position itself, so these
      // comparisons need no tolerance.
      EXPECT_EQ(p.x, s.cornerNormals[i].x);
      EXPECT_EQ(p.y, s.cornerNormals[i].y);
      EXPECT_EQ(p.z, s.cornerNormals[i].z);
      EXPECT_EQ(s.vertexRefs[i][0], p.x);
      EXPECT_EQ(s.vertexRefs[i][1], p.y);
      EXPECT_EQ(s.vertexRefs[i][2], p.z);
      EXPECT_EQ(s.normalRefs[i][2], p.z);
    }
  }
}

TEST(SphereTest, FaceAndSubdivisionOrder) {
  Sphere flat(0, &unusedMaterial);
  // Every row runs counter-clockwise seen from outside, so swapping two corners would turn that
  // face inwards.
  const Vector3* faces[4][3] = {{&T1, &T2, &T4}, {&T3, &T4, &T2}, {&T1, &T3, &T2}, {&T1, &T4, &T3}};
  for (int f = 0; f < 4; ++f)
    for (int c = 0; c < 3; ++c) expectNear(flat.cornerPositions[3 * f + c], *faces[f][c], "tetrahedron face");

  Sphere once(1, &unusedMaterial);
  expectNear(once.cornerPositions[0], T1, "first corner");
  // The first child takes the midpoint towards T4 before the one towards T2, the reverse of the
  // face's order T1, T2, T4.
  expectNear(once.cornerPositions[1], unitSum(T1, T4), "second corner");
  expectNear(once.cornerPositions[2], unitSum(T1, T2), "third corner");
  // The fourth child of the first face is its middle triangle.
  expectNear(once.cornerPositions[9], unitSum(T1, T2), "middle triangle");
  expectNear(once.cornerPositions[10], unitSum(T1, T4), "middle triangle");
  expectNear(once.cornerPositions[11], unitSum(T2, T4), "middle triangle");
}

TEST(SphereTest, TextureMappingUsesTheRoundedConstants) {
  Sphere s(0, &unusedMaterial);
  // Corner 0 is the pole (0, 0, 1): s = 0, and t is taken as 0 there.
  EXPECT_EQ(s.texCoordRefs[0][0], 0.0f);
  EXPECT_EQ(s.texCoordRefs[0][1], 0.0f);
  // Corner 1 is T2: x = 0, y > 0 gives t = 0.5 * pi / 3.14, just over 0.5.
  EXPECT_NEAR(s.texCoordRefs[1][1], 0.5f * 3.14159265f / 3.14f, 1e-6f);
  // s is the angle from the pole over 6.28: acos(-0.333333) = 1.9106 gives about 0.3042.
  EXPECT_NEAR(s.texCoordRefs[1][0], std::acos(-0.333333f) / 6.28f, 1e-6f);
  // T3 and T4 mirror each other in x: t and 1.0005 - t.
  EXPECT_NEAR(s.texCoordRefs[3][1] + s.texCoordRefs[4][1], 3.14159265f / 3.14f, 1e-5f);

  Sphere fine(3, &unusedMaterial);
  for (size_t i = 0; i < fine.texCoordRefs.size(); ++i) {
    const float* st = fine.texCoordRefs[i];
    // acos returns NaN if rounding pushes z past 1, so the values must be finite before the ranges
    // mean anything.
    ASSERT_TRUE(std::isfinite(st[0]) && std::isfinite(st[1])) << "corner " << i;
    EXPECT_GE(st[0], 0.0f);
    // The angle reaches pi at most, and 6.28 is slightly less than 2 pi, so the limit is about
    // 0.50025 rather than 0.5. For the same reason t may reach about 1.0005.
    EXPECT_LE(st[0], 3.14159265f / 6.28f);
    EXPECT_GE(st[1], 0.0f);
    EXPECT_LE(st[1], 3.14159265f / 3.14f);
  }
}

TEST(SphereTest, TangentsAreFaceNormalsTurnedOutwards) {
  // The unit tangent crossed with the unit bitangent is perpendicular to the
  // triangle; turned to the normal's side it points away from the centre.
  Sphere s(3, &unusedMaterial);
  int nonZero = 0;
  for (int k = 0; k < s.triangleCount; ++k) {
    const Vector3 e1 = minus(s.cornerPositions[3 * k + 1], s.cornerPositions[3 * k]);
    const Vector3 e2 = minus(s.cornerPositions[3 * k + 2], s.cornerPositions[3 * k]);
    for (int c = 0; c < 3; ++c) {
      const Vector3& t = s.cornerTangents[3 * k + c];
      ASSERT_TRUE(std::isfinite(t.x) && std::isfinite(t.y) && std::isfinite(t.z)) << "triangle " << k;
      // Zero is allowed because a triangle without texture area has a zero tangent.
      EXPECT_GE(dot(t, s.cornerNormals[3 * k + c]), 0.0f) << "triangle " << k << " points inwards";
      const float len = std::sqrt(dot(t, t));
      // The cross product of two unit vectors is as long as the sine of the angle between them, so
      // it cannot exceed 1 beyond rounding.
      EXPECT_LE(len, 1.0f + 1e-5f);
      // A tangent this short has no usable direction, and dividing by its length would magnify
      // rounding errors. Skipped corners are left out of nonZero.
      if (len < 1e-3f) continue;
      ++nonZero;
      // Scaling the tolerance by the edge length makes this a limit of 0.002 on the cosine,
      // equally strict for large and small triangles.
      EXPECT_NEAR(dot(t, e1) / len, 0.0f, 2e-3f * std::sqrt(dot(e1, e1))) << "triangle " << k;
      EXPECT_NEAR(dot(t, e2) / len, 0.0f, 2e-3f * std::sqrt(dot(e2, e2))) << "triangle " << k;
    }
    // All three corners of a triangle carry the same tangent.
    expectNear(s.cornerTangents[3 * k + 1], s.cornerTangents[3 * k], "shared tangent", 0.0f);
    expectNear(s.cornerTangents[3 * k + 2], s.cornerTangents[3 * k], "shared tangent", 0.0f);
  }
  // Without this the test would pass if nearly every tangent were zero and skipped. At depth 3
  // more than 384 of the 768 corners must have been checked.
  EXPECT_GT(nonZero, 3 * s.triangleCount / 2);
}

TEST(SphereTest, ZeroTextureAreaGivesZeroTangents) {
  Sphere s(0, &unusedMaterial);
  // Triangle 1 gets collinear texture coordinates; triangle 2 keeps its own.
  const float line[3][2] = {{0.1f, 0.1f}, {0.2f, 0.2f}, {0.4f, 0.4f}};
  // The refs are pointers, so line must stay alive until computeTangents has read it. In each row
  // s equals t, so the products in the texture area, 0.1 * 0.3 - 0.3 * 0.1, cancel exactly.
  for (int c = 0; c < 3; ++c) s.texCoordRefs[3 + c] = line[c];
  s.computeTangents();
  for (int c = 3; c < 6; ++c) {
    EXPECT_EQ(s.cornerTangents[c].x, 0.0f);
    EXPECT_EQ(s.cornerTangents[c].y, 0.0f);
    EXPECT_EQ(s.cornerTangents[c].z, 0.0f);
  }
  // The neighbouring triangle shows that the zeros come from the flat texture triangle and not
  // from a computation that clears everything.
  EXPECT_GT(dot(s.cornerTangents[6], s.cornerTangents[6]), 0.01f);
}

// Only the drawing tests need a GL context; the construction tests above run as plain TESTs.
class SphereDrawTest : public GLTest {
 protected:
  void TearDown() override {
    glUseProgram(0);
    glDisable(GL_BLEND);
    GLTest::TearDown();
  }
};

TEST_F(SphereDrawTest, SendsEveryCornerWithItsTangent) {
  registerProbes();
  Diffuse probe(TangentProbe, Vector3{1, 1, 1, 1});
  Sphere s(2, &probe);
  // Feedback returns primitives in the order they were sent, so corner c of triangle k is compared
  // with entry 3 * k + c. A clipped or culled triangle would shift the rest, hence the count of 64
  // for depth 2 is asserted first.
  std::vector<FeedbackPolygon> polygons = captureFeedback(2.0f, [&] { s.draw(); });
  ASSERT_EQ(polygons.size(), 64u);
  for (size_t k = 0; k < polygons.size(); ++k) {
    ASSERT_EQ(polygons[k].size(), 3u);
    for (int c = 0; c < 3; ++c) {
      const FeedbackVertex& v = polygons[k][c];
      const size_t i = 3 * k + c;
      EXPECT_NEAR(v.position[0], s.cornerPositions[i].x, 1e-4f);
      EXPECT_NEAR(v.position[1], s.cornerPositions[i].y, 1e-4f);
      EXPECT_NEAR(v.position[2], s.cornerPositions[i].z, 1e-4f);
      // Decoding doubles any error in the captured colour, so the tangents get a wider tolerance
      // than the positions.
      EXPECT_NEAR(decode(v.color[0]), s.cornerTangents[i].x, 1e-2f) << "corner " << i;
      EXPECT_NEAR(decode(v.color[1]), s.cornerTangents[i].y, 1e-2f) << "corner " << i;
      EXPECT_NEAR(decode(v.color[2]), s.cornerTangents[i].z, 1e-2f) << "corner " << i;
      EXPECT_NEAR(v.texCoord[0], s.texCoordRefs[i][0], 1e-5f);
      EXPECT_NEAR(v.texCoord[1], s.texCoordRefs[i][1], 1e-5f);
    }
  }
}

TEST_F(SphereDrawTest, DrawsUnderFixedFunctionWithoutGLErrors) {
  // A program id never loaded selects no program: there is no "Tangent"
  // location to send to, and nothing may raise a GL error.
  gShaders.programs.erase(43);
  Diffuse none(43, Vector3{1, 1, 1, 1});
  Sphere s(1, &none);
  std::vector<FeedbackPolygon> polygons = captureFeedback(2.0f, [&] { s.draw(); });
  // The 16 triangles of depth 1 must still arrive: a missing tangent location may not stop the
  // draw.
  EXPECT_EQ(polygons.size(), 16u);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
