// StarSphere and Beam: the seeded star field, camera-facing sprites, the
// blending of each pass, what end() restores, and the pixels a star and an
// edge-on beam cover.
#include <GL/glew.h>

#include <cmath>
#include <cstdlib>

#include "gpu/ShaderLibrary.h"
#include "scene/Beam.h"
#include "scene/StarSphere.h"
#include "tests/support/Feedback.h"
#include "tests/support/SettableTransformation.h"
#include "tests/support/GLTest.h"
#include "tests/support/PipelineState.h"
#include "tests/support/TestProgram.h"

namespace {

// Passes the texture coordinate through (and reads it, so the linker keeps it
// for feedback); the 0.001 is lost in the clamp to white.
const char* ColourVertex =
    "void main() { gl_Position = ftransform(); gl_FrontColor = gl_Color; gl_TexCoord[0] = gl_MultiTexCoord0; }\n";
const char* ColourFragment = "void main() { gl_FragColor = gl_Color + 0.001 * gl_TexCoord[0]; }\n";

class StarBeamTest : public GLTest {
 protected:
  void SetUp() override {
    GLTest::SetUp();
    sprite = registerTestProgram(SpriteProgram, ColourVertex, ColourFragment);
    depthSprite = registerTestProgram(DepthPassSpriteProgram, ColourVertex, ColourFragment);
    gShaders.depthPass = false;
  }
  void TearDown() override {
    gShaders.depthPass = false;
    glUseProgram(0);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    disableTextureUnits();
    GLTest::TearDown();
  }

  // Draws `node` with identity modelview under an orthographic projection
  // of half-size `extent` (z from -100 to 100) into a cleared black frame.
  void drawOrtho(SceneNode& node, float extent, float rotateXDeg = 0) {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(-extent, extent, -extent, extent, -100, 100);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glRotatef(rotateXDeg, 1, 0, 0);
    node.begin();
    node.draw();
    node.end();
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
  }

  GLuint sprite = 0;
  GLuint depthSprite = 0;
};

TEST_F(StarBeamTest, StarsLieOnTheSphereWithTheirRanges) {
  srand(1337);
  SettableTransformation still;
  StarSphere stars(50, &still);
  ASSERT_EQ(stars.stars.size(), 700u);
  EXPECT_EQ(stars.colorTexture, 5);
  EXPECT_EQ(stars.alphaTexture, 5);
  for (const Star& s : stars.stars) {
    const Vector3& p = s.position;
    EXPECT_NEAR(std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z), 50.0f, 1e-4f);
    EXPECT_EQ(p.w, 1.0f);
    for (float c : {s.color.x, s.color.y, s.color.z}) {
      EXPECT_GE(c, 1.0f);
      EXPECT_LT(c, 1.2f);
    }
    EXPECT_GE(s.size, 0.04f);
    EXPECT_LT(s.size, 0.08f);
  }
}

TEST_F(StarBeamTest, StarFieldTakesSixDrawsPerStarInOrder) {
  srand(99);
  int r[6];
  for (int& v : r) v = rand() % 1000;
  const double a = (r[4] / 1000.0 * 2 - 1) * 1.5707963;
  const double b = r[5] / 1000.0 * 6.2831855;
  srand(99);
  for (int i = 0; i < 700 * 6; ++i) rand();
  const int next = rand();

  srand(99);
  SettableTransformation still;
  StarSphere stars(10, &still);
  EXPECT_EQ(rand(), next) << "700 stars take exactly 4200 draws";
  const Star& first = stars.stars[0];
  EXPECT_FLOAT_EQ(first.color.x, static_cast<float>(1 + r[0] * 0.2 / 1000));
  EXPECT_FLOAT_EQ(first.color.y, static_cast<float>(1 + r[1] * 0.2 / 1000));
  EXPECT_FLOAT_EQ(first.color.z, static_cast<float>(1 + r[2] * 0.2 / 1000));
  EXPECT_FLOAT_EQ(first.size, static_cast<float>(r[3] * 0.04 / 1000 + 0.04));
  EXPECT_NEAR(first.position.x, 10 * std::cos(a) * std::sin(b), 1e-4);
  EXPECT_NEAR(first.position.y, 10 * std::sin(a) * std::sin(b), 1e-4);
  EXPECT_NEAR(first.position.z, 10 * std::cos(b), 1e-4);
}

TEST_F(StarBeamTest, StarAtFiftyCoversItsSquare) {
  SettableTransformation still;
  StarSphere stars(50, &still);
  stars.stars.resize(1);
  stars.stars[0].position = Vector3{0, 0, 50, 1};
  stars.stars[0].size = 0.05f;
  // Ortho half-size 0.1: the square (-0.05, -0.05)-(0.05, 0.05) is the middle
  // half of the window in each direction.
  drawOrtho(stars, 0.1f);
  writePng(BUILD_DIR "/star.png", 1024, 768, flipRows(readPixels(0, 0, 1024, 768), 1024, 768));
  const int inside[][2] = {{260, 196}, {764, 196}, {260, 572}, {764, 572}, {512, 384}};
  for (const auto& p : inside) EXPECT_EQ(readPixel(p[0], p[1]).r, 255) << p[0] << "," << p[1];
  const int outside[][2] = {{250, 384}, {774, 384}, {512, 186}, {512, 582}};
  for (const auto& p : outside) EXPECT_EQ(readPixel(p[0], p[1]).r, 0) << p[0] << "," << p[1];
}

TEST_F(StarBeamTest, SpritesFaceTheViewerWhateverTheRotation) {
  const float rotation[16] = {0.36f, 0.48f, -0.8f, 0, -0.8f, 0.6f, 0, 0, 0.48f, 0.64f, 0.6f, 0, 0, 0, 0, 1};
  SettableTransformation turned;
  turned.set(rotation);
  StarSphere stars(1, &turned);
  stars.stars.resize(1);
  stars.stars[0].position = Vector3{0.3f, -0.2f, 0.4f, 1};
  stars.stars[0].size = 0.1f;
  std::vector<FeedbackPolygon> polygons = captureFeedback(2.0f, [&] {
    stars.begin();
    stars.draw();
    stars.end();
  });
  ASSERT_EQ(polygons.size(), 2u);
  // The centre in eye space is the rotated position.
  const float* m = rotation;
  const float c[3] = {m[0] * 0.3f + m[4] * -0.2f + m[8] * 0.4f, m[1] * 0.3f + m[5] * -0.2f + m[9] * 0.4f,
                      m[2] * 0.3f + m[6] * -0.2f + m[10] * 0.4f};
  for (const FeedbackPolygon& p : polygons)
    for (const FeedbackVertex& v : p) {
      EXPECT_NEAR(std::fabs(v.position[0] - c[0]), 0.1f, 1e-4f);
      EXPECT_NEAR(std::fabs(v.position[1] - c[1]), 0.1f, 1e-4f);
      EXPECT_NEAR(v.position[2], c[2], 1e-4f) << "in the screen plane";
      // Texture (0,0) at bottom left, (1,1) at top right.
      EXPECT_EQ(v.texCoord[0], v.position[0] > c[0] ? 1.0f : 0.0f);
      EXPECT_EQ(v.texCoord[1], v.position[1] > c[1] ? 1.0f : 0.0f);
    }
}

// Every star is its strip's two triangles, corners (0,0) (1,0) (0,1) then
// (0,1) (1,0) (1,1) by texture coordinate, star after star in field order:
// blending adds the same fragments in the same order whatever way the
// sprites are sent.
TEST_F(StarBeamTest, StarsAreTheirStripTrianglesInFieldOrder) {
  SettableTransformation still;
  StarSphere stars(1, &still);
  stars.stars.resize(3);
  for (int i = 0; i < 3; ++i) {
    stars.stars[i].position = Vector3{-1.0f + i, 0.5f, 0, 1};
    stars.stars[i].size = 0.1f;
    stars.stars[i].color = Vector3{0.25f * (i + 1), 0, 0, 1};
  }
  std::vector<FeedbackPolygon> polygons = captureFeedback(2.0f, [&] {
    stars.begin();
    stars.draw();
    stars.end();
  });
  ASSERT_EQ(polygons.size(), 6u);
  const float corners[2][3][2] = {{{0, 0}, {1, 0}, {0, 1}}, {{0, 1}, {1, 0}, {1, 1}}};
  for (size_t p = 0; p < polygons.size(); ++p) {
    ASSERT_EQ(polygons[p].size(), 3u);
    const int star = static_cast<int>(p / 2);
    for (int k = 0; k < 3; ++k) {
      const FeedbackVertex& v = polygons[p][k];
      EXPECT_EQ(v.texCoord[0], corners[p % 2][k][0]) << "triangle " << p << " corner " << k;
      EXPECT_EQ(v.texCoord[1], corners[p % 2][k][1]) << "triangle " << p << " corner " << k;
      EXPECT_NEAR(v.position[0], -1.0f + star + (corners[p % 2][k][0] * 2 - 1) * 0.1f, 1e-4f);
      EXPECT_NEAR(v.color[0], 0.25f * (star + 1), 1e-3f);
    }
  }
}

TEST_F(StarBeamTest, StarBlendingPerPassAndStateAfterEnd) {
  SettableTransformation still;
  StarSphere stars(50, &still);
  const struct {
    bool depthPass;
    GLenum dst;
    GLuint program;
  } cases[] = {{false, GL_ONE, sprite}, {true, GL_ONE_MINUS_SRC_ALPHA, depthSprite}};
  for (const auto& c : cases) {
    gShaders.depthPass = c.depthPass;
    const GLint depth = glInteger(GL_MODELVIEW_STACK_DEPTH);
    stars.begin();
    EXPECT_EQ(glInteger(GL_MODELVIEW_STACK_DEPTH), depth + 1);
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    EXPECT_EQ(glInteger(GL_BLEND_SRC), GL_SRC_ALPHA);
    EXPECT_EQ(glInteger(GL_BLEND_DST), static_cast<GLint>(c.dst)) << "depth pass " << c.depthPass;
    EXPECT_EQ(glInteger(GL_DEPTH_WRITEMASK), GL_FALSE);
    EXPECT_EQ(glInteger(GL_CURRENT_PROGRAM), static_cast<GLint>(c.program));
    EXPECT_EQ(glInteger(GL_ACTIVE_TEXTURE), GL_TEXTURE1);
    stars.draw();
    stars.updated = true;
    stars.end();
    EXPECT_FALSE(stars.updated);
    EXPECT_EQ(glInteger(GL_MODELVIEW_STACK_DEPTH), depth);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_EQ(glInteger(GL_DEPTH_WRITEMASK), GL_TRUE);
    // useProgram(0) in the depth pass selects the depth program instead.
    EXPECT_EQ(glInteger(GL_CURRENT_PROGRAM), static_cast<GLint>(gShaders.programs[c.depthPass ? DepthPassProgram : 0]));
  }
}

struct BeamCase {
  const char* name;
  float start[3];
  float end[3];
  float rotateXDeg;  // the view: 0 looks down -z, -90 looks down -y
  float lit[4];      // expected lit rectangle in eye x, y: x0, x1, y0, y1 (empty if x0 > x1)
};

TEST_F(StarBeamTest, BeamShowsOnlyTheQuadsThatFaceTheView) {
  const BeamCase cases[] = {
      // Along x: the x quad has no area, the y quad spans the beam's length.
      {"along x, from +z", {-0.8f, 0, 0}, {0.8f, 0, 0}, 0, {-0.8f, 0.8f, -0.5f, 0.5f}},
      // Along z seen end-on: both quads edge-on.
      {"along z, end-on", {0, 0, -0.8f}, {0, 0, 0.8f}, 0, {1, -1, 1, -1}},
      // Along z seen from above: the x quad only; z becomes -y in the eye.
      {"along z, from +y", {0, 0, -0.8f}, {0, 0, 0.8f}, 90, {-0.5f, 0.5f, -0.8f, 0.8f}},
  };
  for (const BeamCase& c : cases) {
    SettableTransformation still;
    Beam beam(c.start[0], c.start[1], c.start[2], 1, c.end[0], c.end[1], c.end[2], 1, &still);
    drawOrtho(beam, 1.0f, c.rotateXDeg);
    if (&c == &cases[0]) writePng(BUILD_DIR "/beam.png", 1024, 768, flipRows(readPixels(0, 0, 1024, 768), 1024, 768));
    int mismatches = 0;
    for (int py = 8; py < 768; py += 16)
      for (int px = 8; px < 1024; px += 16) {
        const float x = (px + 0.5f) / 512 - 1, y = (py + 0.5f) / 384 - 1;
        const float margin = 0.01f;
        const bool inside = x > c.lit[0] + margin && x < c.lit[1] - margin && y > c.lit[2] + margin &&
                            y < c.lit[3] - margin;
        const bool outside = x < c.lit[0] - margin || x > c.lit[1] + margin || y < c.lit[2] - margin ||
                             y > c.lit[3] + margin || c.lit[0] > c.lit[1];
        const int r = readPixel(px, py).r;
        if ((inside && r != 255) || (outside && r != 0)) ++mismatches;
      }
    EXPECT_EQ(mismatches, 0) << c.name;
  }
}

TEST_F(StarBeamTest, BeamLeavesBlendingOffDepthWritesOnAndItsProgram) {
  SettableTransformation still;
  Beam beam(0, 0, 190, 1, 0, 0, 0, 1, &still);
  EXPECT_EQ(beam.colorTexture, 12);
  EXPECT_EQ(beam.alphaTexture, 11);
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  const GLint depth = glInteger(GL_MODELVIEW_STACK_DEPTH);
  beam.begin();
  EXPECT_EQ(glInteger(GL_MODELVIEW_STACK_DEPTH), depth + 1);
  beam.draw();
  beam.end();
  EXPECT_EQ(glInteger(GL_MODELVIEW_STACK_DEPTH), depth);
  EXPECT_FALSE(glIsEnabled(GL_BLEND));
  EXPECT_EQ(glInteger(GL_DEPTH_WRITEMASK), GL_TRUE);
  EXPECT_EQ(glInteger(GL_CURRENT_PROGRAM), static_cast<GLint>(sprite)) << "the program stays selected";
  EXPECT_EQ(glInteger(GL_ACTIVE_TEXTURE), GL_TEXTURE1);
}

}  // namespace
