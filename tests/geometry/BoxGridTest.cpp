// Box and Grid display lists, captured through GL feedback with probe
// programs: faces, windings, normals, tangents and texture coordinates as GL
// receives them, and the state each draw leaves behind.
#include <GL/glew.h>

#include <cmath>
#include <set>
#include <tuple>

#include "geometry/Box.h"
#include "geometry/Grid.h"
#include "gpu/ShaderLibrary.h"
#include "materials/Diffuse.h"
#include "materials/TerrainMaterial.h"
#include "tests/geometry/ProbePrograms.h"
#include "tests/support/Feedback.h"
#include "tests/support/GLTest.h"
#include "tests/support/ClockDriver.h"
#include "tests/support/TestProgram.h"

namespace {

// Probes are registered again for each test. Whatever a draw leaves behind is undone before the
// base class tears down: the current program, blending, and the line polygon mode that a wire
// material sets.
class BoxGridTest : public GLTest {
 protected:
  void SetUp() override {
    GLTest::SetUp();
    registerProbes();
  }
  void TearDown() override {
    glUseProgram(0);
    glDisable(GL_BLEND);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    GLTest::TearDown();
  }
};

// What a face of the unit cube must carry: picked by the coordinate that is
// constant on it; (s, t) as a function of the position.
struct FaceCase {
  int axis;
  float value;
  float normal[3];
  float tangent[3];
  // The table fills these with lambdas that capture nothing, so they convert to plain function
  // pointers. They read up to three floats from p.
  float (*s)(const float* p);
  float (*t)(const float* p);
};

const FaceCase Faces[6] = {
    {2, 1, {0, 0, 1}, {1, 0, 0}, [](const float* p) { return p[0]; }, [](const float* p) { return p[1]; }},
    {2, 0, {0, 0, -1}, {-1, 0, 0}, [](const float* p) { return 1 - p[0]; }, [](const float* p) { return p[1]; }},
    {1, 1, {0, 1, 0}, {1, 0, 0}, [](const float* p) { return p[0]; }, [](const float* p) { return 1 - p[2]; }},
    {1, 0, {0, -1, 0}, {-1, 0, 0}, [](const float* p) { return 1 - p[0]; }, [](const float* p) { return 1 - p[2]; }},
    {0, 1, {1, 0, 0}, {0, 0, 1}, [](const float* p) { return 1 - p[2]; }, [](const float* p) { return p[1]; }},
    {0, 0, {-1, 0, 0}, {0, 0, -1}, [](const float* p) { return p[2]; }, [](const float* p) { return p[1]; }},
};

// Returns a pointer into Faces, so callers get the face number by subtracting Faces. A triangle
// with any area can lie in just one of the six planes, which makes the first match the only one.
// nullptr means its vertices share no face plane.
const FaceCase* faceOf(const FeedbackPolygon& polygon) {
  for (const FaceCase& f : Faces) {
    bool all = true;
    for (const FeedbackVertex& v : polygon) all = all && std::fabs(v.position[f.axis] - f.value) < 1e-4f;
    if (all) return &f;
  }
  return nullptr;
}

// (v1 - v0) x (v2 - v0): points to the side from which the triangle winds
// counter-clockwise.
void windingNormal(const FeedbackPolygon& p, float* out) {
  // The result is not normalised: its length is twice the triangle's area. Corners (0,0,0),
  // (1,0,0), (0,1,0) give (0,0,1), an area of 0.5. The polygon must have at least three vertices.
  float a[3], b[3];
  for (int i = 0; i < 3; ++i) {
    a[i] = p[1].position[i] - p[0].position[i];
    b[i] = p[2].position[i] - p[0].position[i];
  }
  out[0] = a[1] * b[2] - a[2] * b[1];
  out[1] = a[2] * b[0] - a[0] * b[2];
  out[2] = a[0] * b[1] - a[1] * b[0];
}

TEST_F(BoxGridTest, BoxFacesCarryTheirNormalTangentAndTexture) {
  glUseProgram(0);  // as at start-up: the list is compiled with no program
  // A probe shows a single vertex input as colour, so normals and tangents need one material and
  // one pass each.
  Diffuse normals(NormalProbe, Vector3{1, 1, 1, 1});
  Diffuse tangents(TangentProbe, Vector3{1, 1, 1, 1});
  Box box(&normals);
  Box sameListTangents(&tangents);
  for (int pass = 0; pass < 2; ++pass) {
    Box& b = pass == 0 ? box : sameListTangents;
    std::vector<FeedbackPolygon> polygons = captureFeedback(2.0f, [&] { b.draw(); });
    ASSERT_EQ(polygons.size(), 12u) << "six quads";
    int perFace[6] = {};
    for (const FeedbackPolygon& polygon : polygons) {
      ASSERT_EQ(polygon.size(), 3u);
      const FaceCase* face = faceOf(polygon);
      ASSERT_NE(face, nullptr) << "a triangle off the cube's faces";
      ++perFace[face - Faces];
      const float* expected = pass == 0 ? face->normal : face->tangent;
      float winding[3];
      windingNormal(polygon, winding);
      // The table's normal points out of the cube, so a positive dot product means the triangle is
      // counter-clockwise seen from outside.
      EXPECT_GT(winding[0] * face->normal[0] + winding[1] * face->normal[1] + winding[2] * face->normal[2], 0.0f)
          << "face " << face - Faces << " winds clockwise seen from outside";
      for (const FeedbackVertex& v : polygon) {
        for (int i = 0; i < 3; ++i)
          EXPECT_NEAR(decode(v.color[i]), expected[i], 0.01f) << (pass ? "tangent" : "normal") << " face "
                                                               << face - Faces;
        // The expected coordinates are computed from the captured position, so the check does not
        // depend on which corner a quad starts with.
        EXPECT_NEAR(v.texCoord[0], face->s(v.position), 1e-4f) << "face " << face - Faces;
        EXPECT_NEAR(v.texCoord[1], face->t(v.position), 1e-4f) << "face " << face - Faces;
      }
    }
    // The total of 12 alone would still pass with one face drawn twice and another left out.
    for (int f = 0; f < 6; ++f) EXPECT_EQ(perFace[f], 2) << "face " << f;
  }
}

TEST_F(BoxGridTest, BoxLeavesItsMaterialAppliedButBlendingOff) {
  ClockDriver clock;
  // The fragment shader uses all three uniforms because a linker may drop unused ones, and their
  // locations with them.
  registerTestProgram(HeightmapLineProgram, "void main() { gl_Position = ftransform(); }",
                      "uniform float time, riverness, alpha; void main() { gl_FragColor = vec4(time + riverness + alpha); }");
  // Box and grid share this material, so any difference in the state they leave comes from the
  // shapes themselves.
  TerrainMaterial wire(true, HeightmapLineProgram, Vector3{1, 1, 1, 1});
  Box box(&wire);
  Grid grid(&wire, 2, 10);
  // GL_POLYGON_MODE can return two values, front and back, so a single GLint would be overrun.
  GLint mode[2] = {};

  box.draw();
  EXPECT_FALSE(glIsEnabled(GL_BLEND));
  glGetIntegerv(GL_POLYGON_MODE, mode);
  EXPECT_EQ(mode[0], GL_LINE) << "the box does not release its material";

  // The order matters: the grid starts with line mode still set by the box, so finding GL_FILL
  // afterwards shows that the grid's draw reset it.
  grid.draw();
  EXPECT_FALSE(glIsEnabled(GL_BLEND));
  glGetIntegerv(GL_POLYGON_MODE, mode);
  EXPECT_EQ(mode[0], GL_FILL) << "the grid releases its material";
  gShaders.programs.erase(HeightmapLineProgram);
}

// The grid lies in y = 0; a quarter turn about x shows it face-on to the
// capture: eye (x, -z, 0) for object (x, 0, z).
std::vector<FeedbackPolygon> captureGrid(Grid& grid, float extent) {
  return captureFeedback(extent, [&] {
    // The turn has to happen inside the callback, on top of the matrices the capture has set up.
    // Without it the grid would be seen edge-on and its triangles would collapse to lines.
    glRotatef(90, 1, 0, 0);
    grid.draw();
  });
}

struct GridCase {
  int cells;
  int size;
  float cellWidth;
};

TEST_F(BoxGridTest, GridCoversTheSquareOnceWithMatchingTexture) {
  Diffuse normals(NormalProbe, Vector3{1, 1, 1, 1});
  // The last case has a fractional cell width. If the width were cut to the integer 3, the grid
  // would cover 81 instead of 100 and leave the lattice.
  const GridCase cases[] = {{1, 200, 200.0f}, {20, 200, 10.0f}, {3, 10, 10.0f / 3}};
  for (const GridCase& c : cases) {
    Grid grid(&normals, c.cells, c.size);
    std::vector<FeedbackPolygon> polygons = captureGrid(grid, 250.0f);
    ASSERT_EQ(polygons.size(), static_cast<size_t>(2 * c.cells * c.cells)) << c.cells << " cells";
    float area = 0.0f;
    for (const FeedbackPolygon& p : polygons) {
      float w[3];
      windingNormal(p, w);
      // After the turn the grid lies in the eye's z = 0 plane, so the cross product has only a z
      // component and half of it is the area. fabs makes the sum independent of winding.
      area += std::fabs(w[2]) * 0.5f;
      for (const FeedbackVertex& v : p) {
        const float x = v.position[0], z = -v.position[1];
        // The probe reads gl_Normal before any transform, so the quarter turn does not affect it.
        EXPECT_NEAR(decode(v.color[1]), 1.0f, 0.01f) << "normal (0, 1, 0)";
        EXPECT_NEAR(decode(v.color[0]), 0.0f, 0.01f);
        // Every vertex sits on the cell lattice.
        EXPECT_NEAR(std::remainder(x, c.cellWidth), 0.0f, 1e-2f) << "x " << x;
        // remainder gives the signed distance to the nearest multiple. For a width of 10, 9.9999
        // yields -0.0001, where fmod would yield 9.9999 and fail.
        EXPECT_NEAR(std::remainder(z, c.cellWidth), 0.0f, 1e-2f) << "z " << z;
        // The texture spans the whole grid once rather than once per cell: with size 200, x = 100
        // gives 0.5, and t falls from 1 at z = 0 to 0 at z = 200.
        EXPECT_NEAR(v.texCoord[0], x / c.size, 1e-4f);
        EXPECT_NEAR(v.texCoord[1], 1.0f - z / c.size, 1e-4f);
      }
    }
    EXPECT_NEAR(area, static_cast<float>(c.size * c.size), c.size * c.size * 1e-4f);
  }
}

TEST_F(BoxGridTest, OneCellGridIsTheFourCornersOfTheSquare) {
  Diffuse normals(NormalProbe, Vector3{1, 1, 1, 1});
  Grid grid(&normals, 1, 200);
  // The two triangles send six vertices; the set merges the shared ones, so neither the order nor
  // the choice of diagonal matters.
  std::set<std::tuple<int, int, int, int>> seen;  // x, z, s, t
  for (const FeedbackPolygon& p : captureGrid(grid, 250.0f))
    for (const FeedbackVertex& v : p)
      seen.insert(std::make_tuple(static_cast<int>(std::lround(v.position[0])),
                                  static_cast<int>(std::lround(-v.position[1])),
                                  static_cast<int>(std::lround(v.texCoord[0])),
                                  static_cast<int>(std::lround(v.texCoord[1]))));
  const std::set<std::tuple<int, int, int, int>> expected = {
      {0, 200, 0, 0}, {0, 0, 0, 1}, {200, 200, 1, 0}, {200, 0, 1, 1}};
  EXPECT_EQ(seen, expected);
}

TEST_F(BoxGridTest, GridWithoutCellsDrawsNothing) {
  Diffuse normals(NormalProbe, Vector3{1, 1, 1, 1});
  // Both the constructor and the draw have to cope with a zero and a negative count.
  for (int cells : {0, -3}) {
    Grid grid(&normals, cells, 200);
    EXPECT_TRUE(captureGrid(grid, 250.0f).empty()) << cells << " cells";
  }
}

}  // namespace
