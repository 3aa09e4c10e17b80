// ScreenQuad and FaderQuad: the screen-space set-up and what it restores, the
// depth pre-pass (nothing drawn, blending still switched on by a fader), and
// the fade read back as pixels over a known background.
#include <GL/glew.h>

#include <cstring>

#include "gpu/ShaderLibrary.h"
#include "materials/Diffuse.h"
#include "scene/FaderQuad.h"
#include "scene/ScreenQuad.h"
#include "tests/support/GLTest.h"
#include "tests/support/ClockDriver.h"
#include "tests/support/TestProgram.h"

namespace {

// ftransform makes the quad's position depend on the matrices that begin sets up, and the colour
// is passed on unlit, so pixels can be compared with known values.
const char* ColourVertex = "void main() { gl_Position = ftransform(); gl_FrontColor = gl_Color; }\n";
const char* ColourFragment = "void main() { gl_FragColor = gl_Color; }\n";
// Flat colour from the material, as the production's FlatProgram does.
const char* MaterialFragment = "void main() { gl_FragColor = gl_FrontMaterial.diffuse; }\n";

struct Matrices {
  GLfloat projection[16];
  GLfloat modelview[16];
};

Matrices currentMatrices() {
  Matrices m;
  glGetFloatv(GL_PROJECTION_MATRIX, m.projection);
  glGetFloatv(GL_MODELVIEW_MATRIX, m.modelview);
  return m;
}

// Compares bit for bit, without a tolerance: the quads are expected to bring back the saved
// matrices, not to recompute them.
bool sameMatrices(const Matrices& a, const Matrices& b) {
  return std::memcmp(a.projection, b.projection, sizeof a.projection) == 0 &&
         std::memcmp(a.modelview, b.modelview, sizeof a.modelview) == 0;
}

// Supplies the programs the quads select and a view that is not identity. TearDown also puts back
// the state that some tests leave changed on purpose, such as blending after a depth pass.
class ScreenQuadTest : public GLTest {
 protected:
  void SetUp() override {
    GLTest::SetUp();
    registerTestProgram(FlatProgram, ColourVertex, ColourFragment);
    registerTestProgram(DepthPassProgram, ColourVertex, ColourFragment);
    gShaders.depthPass = false;
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glTranslatef(1, 2, -3);  // a scene's view, which the quads must not see
  }
  void TearDown() override {
    // Pops whichever stack is current, so a test has to finish in modelview mode to match the push
    // in SetUp.
    glPopMatrix();
    gShaders.depthPass = false;
    glUseProgram(0);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glClearColor(0, 0, 0, 0);
    GLTest::TearDown();
  }
  static void render(SceneNode& node) {
    node.begin();
    node.draw();
    node.renderChildren();
    node.end();
  }
  ClockDriver clock;
};

// Runs each combination of keepDepthTest and the earlier depth-test state, because the state after
// end depends on both.
TEST_F(ScreenQuadTest, ColourPassRestoresMatricesAndSetsDepthTestByFlag) {
  Diffuse grey(11, Vector3{0.95f, 0.95f, 0.95f, 1});
  for (bool keep : {false, true}) {
    for (bool depthBefore : {false, true}) {
      ScreenQuad quad(&grey, keep);
      if (depthBefore)
        glEnable(GL_DEPTH_TEST);
      else
        glDisable(GL_DEPTH_TEST);
      const Matrices before = currentMatrices();
      quad.begin();
      // Within the quad, depth testing stays on just when it was on before and the quad was told
      // to keep it.
      EXPECT_EQ(glIsEnabled(GL_DEPTH_TEST), keep && depthBefore ? GL_TRUE : GL_FALSE);
      EXPECT_TRUE(glIsEnabled(GL_BLEND));
      EXPECT_EQ(glInteger(GL_BLEND_DST), GL_ONE_MINUS_SRC_ALPHA);
      quad.draw();
      quad.updated = true;
      quad.end();
      EXPECT_FALSE(quad.updated);
      EXPECT_TRUE(sameMatrices(before, currentMatrices()));
      EXPECT_EQ(glInteger(GL_MATRIX_MODE), GL_MODELVIEW);
      EXPECT_FALSE(glIsEnabled(GL_BLEND));
      // Without keepDepthTest, depth testing is on afterwards whatever it was.
      EXPECT_EQ(glIsEnabled(GL_DEPTH_TEST), !keep || depthBefore ? GL_TRUE : GL_FALSE)
          << "keep " << keep << " before " << depthBefore;
    }
  }
}

TEST_F(ScreenQuadTest, ScreenQuadCoversTheWholeWindow) {
  // Replaces the program from SetUp so that the pixel shows the material's diffuse colour instead
  // of the vertex colour.
  registerTestProgram(FlatProgram, ColourVertex, MaterialFragment);
  Diffuse grey(11, Vector3{0.95f, 0.95f, 0.95f, 1});
  ScreenQuad quad(&grey, false);
  // A blue background tells covered pixels from missed ones: the quad gives 0.95 * 255 = 242 in
  // red and blue, while a missed pixel reads 0 and 255.
  glClearColor(0, 0, 1, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  render(quad);
  const int points[][2] = {{0, 0}, {1023, 0}, {0, 767}, {1023, 767}, {512, 384}};
  for (const auto& p : points) {
    Rgb c = readPixel(p[0], p[1]);
    EXPECT_NEAR(c.r, 242, 1) << p[0] << "," << p[1];
    EXPECT_NEAR(c.b, 242, 1) << p[0] << "," << p[1];
  }
}

TEST_F(ScreenQuadTest, DepthPassTouchesNothing) {
  Diffuse grey(11, Vector3{1, 1, 1, 1});
  ScreenQuad quad(&grey, false);
  FaderQuad fader(2, 1, 1, 1, 1, true);
  clock.frame(100);
  fader.update();
  // The cast gives both list elements the same pointer type, which the braced list needs. The
  // fader has to come last, because the check after the loop reads the blending it leaves behind.
  for (ScreenQuad* node : {&quad, static_cast<ScreenQuad*>(&fader)}) {
    // Sets the opposite of what a colour pass does in begin, which turns depth testing off,
    // blending on and selects a program, so a quad that ignored the depth pass would be noticed.
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glUseProgram(0);
    gShaders.depthPass = true;
    const Matrices before = currentMatrices();
    node->updated = true;
    render(*node);
    EXPECT_TRUE(sameMatrices(before, currentMatrices()));
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_TRUE(node->updated) << "end does not even clear updated";
    EXPECT_EQ(glInteger(GL_CURRENT_PROGRAM), 0) << "no material applied";
  }
  // Only the fader switches blending on, and leaves it on.
  EXPECT_TRUE(glIsEnabled(GL_BLEND));
  // The depth pass is still on here. Drawing the plain quad alone, from blending off, shows that
  // the blending seen above came from the fader.
  glDisable(GL_BLEND);
  render(quad);
  EXPECT_FALSE(glIsEnabled(GL_BLEND));
}

struct FadeCase {
  bool fadeOut;
  int updates;  // of 100 ms each
  float opacity;
};

TEST_F(ScreenQuadTest, FaderOpacityRampsOverItsDuration) {
  // Opacity is elapsed time over the 2 second duration, reversed for a fade-out: 5 updates of 100
  // ms are 0.5 s, which gives 0.25 fading in and 0.75 fading out. With no updates the fader draws
  // its start value.
  const FadeCase cases[] = {
      {false, 10, 0.5f}, {true, 10, 0.5f}, {false, 5, 0.25f}, {true, 5, 0.75f}, {false, 0, 0.0f}, {true, 0, 1.0f},
  };
  for (const FadeCase& c : cases) {
    FaderQuad fader(2, 1, 1, 1, 1, c.fadeOut);
    for (int i = 0; i < c.updates; ++i) {
      clock.frame(100);
      fader.update();
    }
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    render(fader);
    // A white quad over black shows its opacity directly as grey: 0.25 gives 64 and 0.5 gives 128,
    // rounded to the nearest step.
    const int grey = static_cast<int>(c.opacity * 255 + 0.5f);
    Rgb centre = readPixel(512, 384);
    EXPECT_NEAR(centre.r, grey, 2) << "fadeOut " << c.fadeOut << " after " << c.updates;
    EXPECT_NEAR(readPixel(3, 764).g, grey, 2);
    // The test shader takes its colour from the vertices, so the pixels say nothing about the
    // material; its alpha has to be read separately.
    GLfloat diffuse[4] = {};
    glGetMaterialfv(GL_FRONT, GL_DIFFUSE, diffuse);
    EXPECT_NEAR(diffuse[3], c.opacity, 1e-5f) << "the material carries the fade too";
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
  }
}

TEST_F(ScreenQuadTest, FaderDrawsOverAColouredBackground) {
  FaderQuad fader(2, 0, 0, 0, 1, false);
  for (int i = 0; i < 10; ++i) {
    clock.frame(100);
    fader.update();
  }
  glClearColor(0.2f, 0.8f, 1.0f, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  render(fader);
  // glReadPixels returns the bottom row first, while a PNG stores the top row first.
  writePng(BUILD_DIR "/fader-half.png", 1024, 768, flipRows(readPixels(0, 0, 1024, 768), 1024, 768));
  // Black at half opacity halves the background.
  Rgb c = readPixel(700, 200);
  // The cleared channels are 51, 204 and 255; half of each is 25.5, 102 and 127.5.
  EXPECT_NEAR(c.r, 26, 2);
  EXPECT_NEAR(c.g, 102, 2);
  EXPECT_NEAR(c.b, 128, 2);
}

// The end takes two steps. The update that passes the duration leaves finished false, but the quad
// is no longer drawn; the next update sets finished. Reaching the duration exactly, as the fourth
// update does, is not yet past it.
TEST_F(ScreenQuadTest, FaderRunsOnceAndThenStopsDrawing) {
  // 125 ms is an exact frame delta: elapsed reaches duration exactly.
  FaderQuad fader(0.5f, 1, 1, 1, 1, false);
  for (int i = 0; i < 4; ++i) {
    clock.frame(125);
    fader.update();
  }
  // Exact equality holds because 0.125 and its sums up to 0.5 have exact binary values.
  EXPECT_EQ(fader.elapsed, 0.5f);
  EXPECT_FALSE(fader.finished);

  clock.frame(125);
  fader.update();  // elapsed 0.625 > duration, not yet finished
  EXPECT_FALSE(fader.finished);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  const Matrices before = currentMatrices();
  render(fader);
  // The fader is white on a black frame, so any quad drawn would show up in red.
  EXPECT_EQ(readPixel(512, 384).r, 0) << "the frame past the end draws no quad";
  EXPECT_FALSE(glIsEnabled(GL_BLEND));

  clock.frame(125);
  fader.update();
  EXPECT_TRUE(fader.finished);
  const float elapsed = fader.elapsed;
  clock.frame(125);
  fader.update();
  EXPECT_EQ(fader.elapsed, elapsed) << "a finished fader's clock stands still";

  // A working end would turn depth testing back on, since this fader does not keep it. Starting
  // with it off shows whether end did anything.
  glDisable(GL_DEPTH_TEST);
  render(fader);
  EXPECT_EQ(readPixel(512, 384).r, 0);
  EXPECT_TRUE(sameMatrices(before, currentMatrices()));
  EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST)) << "begin and end do nothing once finished";
  // The material was applied and nothing undid it.
  EXPECT_TRUE(glIsEnabled(GL_BLEND));
  EXPECT_EQ(glInteger(GL_CURRENT_PROGRAM), static_cast<GLint>(gShaders.programs[FlatProgram]));
}

// The fader's update neither raises its flag nor passes the call on to children, so nodes placed
// under it do not advance through it. The child is created with new because its parent deletes it.
TEST_F(ScreenQuadTest, FaderUpdateVisitsNoChildrenAndLeavesTheFlag) {
  FaderQuad fader(1, 1, 1, 1, 1, false);
  FaderQuad* child = new FaderQuad(1, 1, 1, 1, 1, false);
  fader.addChild(child);
  clock.frame(100);
  fader.update();
  fader.update();  // its clock has no per-frame guard: every call advances it
  // Two steps of 0.1 s; the tolerance is there because 0.1 has no exact binary value.
  EXPECT_NEAR(fader.elapsed, 0.2f, 1e-6f);
  EXPECT_FALSE(fader.updated);
  EXPECT_EQ(child->elapsed, 0.0f);
}

}  // namespace
