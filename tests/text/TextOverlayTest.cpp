// Timed lines on the real text program: visibility by window, progress into
// "time", animation only while shown, drawing order, and the white material
// left for the next frame.
#include "text/TextOverlay.h"

#include <GL/glew.h>

#include <memory>

#include "animation/Transformation.h"
#include "gpu/ShaderLibrary.h"
#include "gpu/TextureTable.h"
#include "runtime/DemoClock.h"
#include "tests/support/GLTest.h"
#include "tests/text/GlyphSheet.h"
#include "text/Font.h"

namespace {

// Places a line at (x, y) and counts its updates.
class Placement : public Transformation {
 public:
  Placement(float x, float y) {
    workMatrix.m[12] = x;
    workMatrix.m[13] = y;
    publish();
  }
  void update() override {
    ++updates;
    publish();
  }
  int updates = 0;
};

class TextOverlayTest : public GLTest {
 protected:
  static void SetUpTestSuite() {
    ensureGLContext();
    GlyphSheet sheet;
    for (int g = 0; g < 224; ++g) sheet.paintCell(g, 255, 255, 255);  // solid glyphs
    gTextures.registerTexture(FontTextureSlot, sheet.upload());
    gShaders.loadProgram(TextProgram, "swirl.vert", "swirl.frag");
    font.reset(new Font);
  }
  static void TearDownTestSuite() { font.reset(); }

  void SetUp() override {
    GLTest::SetUp();
    previousClock = gClock;
    gClock = &clock;
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0.5f, 0.5f, 0.5f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glClearColor(0, 0, 0, 0);
  }
  void TearDown() override {
    gClock = previousClock;
    GLTest::TearDown();
  }

  // One loop turn of the overlay at time t after a frame of dt seconds.
  void turn(TextOverlay& overlay, float t, float dt) {
    clock.time = t;
    clock.frameDelta = dt;
    overlay.update();
    overlay.render();
  }

  float progressUniform() {
    GLuint program = gShaders.program(TextProgram);
    GLfloat value = -1;
    glGetUniformfv(program, glGetUniformLocation(program, "time"), &value);
    return value;
  }

  DemoClock clock;
  DemoClock* previousClock = nullptr;
  static std::unique_ptr<Font> font;
};
std::unique_ptr<Font> TextOverlayTest::font;

TEST_F(TextOverlayTest, LineShowsInItsWindowWithProgressRisingZeroToOne) {
  TextOverlay overlay(font.get());
  Placement place(100, 100);
  overlay.add(125, 128, "X", 1, 1, 1, 1, 1, &place);

  turn(overlay, 124.99f, 0.1f);
  EXPECT_FALSE(overlay.items[0].visible);
  EXPECT_EQ(place.updates, 0);

  float first = -1, last = -1, previous = -1;
  int visibleFrames = 0;
  for (int frame = 0; frame < 30; ++frame) {
    turn(overlay, 125.0f + 0.1f * frame, 0.1f);
    ASSERT_TRUE(overlay.items[0].visible) << frame;
    const float progress = progressUniform();
    EXPECT_GT(progress, previous);
    previous = progress;
    if (frame == 0) first = progress;
    last = progress;
    ++visibleFrames;
  }
  EXPECT_LT(first, 0.05f);
  EXPECT_GT(last, 0.95f);
  EXPECT_LE(last, 1.0f);

  turn(overlay, 128.0f, 0.1f);
  EXPECT_FALSE(overlay.items[0].visible);
  turn(overlay, 140.0f, 0.1f);
  EXPECT_FALSE(overlay.items[0].visible);
  // Animated only while shown: one update per visible frame.
  EXPECT_EQ(place.updates, visibleFrames);
  EXPECT_TRUE(overlay.items[0].started);
}

TEST_F(TextOverlayTest, ShadowAddedFirstLiesUnderneathAndMaterialIsLeftWhite) {
  TextOverlay overlay(font.get());
  Placement shadowPlace(102, 98), linePlace(100, 100);
  // Scale 2: glyph quads of 48 units, so a 2-unit offset shows a rim.
  overlay.add(0, 10, "I", 2, 0, 0, 0, 1, &shadowPlace);
  overlay.add(0, 10, "I", 2, 1, 0.5f, 0, 1, &linePlace);
  turn(overlay, 5, 5);  // progress 0.5: the swirl shader draws the glyphs solid
  writePng("text-shadow.png", 1024, 768, flipRows(readPixels(0, 0, 1024, 768), 1024, 768));

  // Units -> pixels: x 1.6, y 1.6. Inside both quads: the later line.
  Rgb both = readPixel(200, 200);
  EXPECT_EQ(both.r, 255);
  EXPECT_NEAR(both.g, 128, 1);
  EXPECT_EQ(both.b, 0);
  // Only the shadow reaches past the line's right edge (148 units, 236.8 px)
  // and below its bottom edge (100 units, 160 px).
  Rgb rim = readPixel(238, 200);
  EXPECT_EQ(rim.r + rim.g + rim.b, 0);
  Rgb bottom = readPixel(200, 158);
  EXPECT_EQ(bottom.r + bottom.g + bottom.b, 0);
  Rgb outside = readPixel(300, 300);
  EXPECT_NEAR(outside.r, 128, 1);

  GLfloat m[4];
  for (GLenum what : {GL_DIFFUSE, GL_AMBIENT, GL_SPECULAR}) {
    glGetMaterialfv(GL_FRONT, what, m);
    EXPECT_EQ(std::vector<GLfloat>(m, m + 4), (std::vector<GLfloat>{1, 1, 1, 1}));
  }
}

TEST_F(TextOverlayTest, EveryLineSelectsTheTextProgramEvenWhenHidden) {
  TextOverlay overlay(font.get());
  Placement place(0, 0);
  overlay.add(50, 60, "hidden", 1, 1, 1, 1, 1, &place);
  overlay.add(3, 3, "never", 1, 1, 1, 1, 1, &place);  // empty window: never shown
  glUseProgram(0);
  gShaders.currentProgram = 0;
  turn(overlay, 3, 0.1f);
  EXPECT_EQ(gShaders.currentProgram, TextProgram);
  EXPECT_EQ(static_cast<GLuint>(glInteger(GL_CURRENT_PROGRAM)), gShaders.program(TextProgram));
  EXPECT_FALSE(overlay.items[0].visible);
  EXPECT_FALSE(overlay.items[1].visible);
  EXPECT_EQ(place.updates, 0);
  Rgb p = readPixel(5, 5);
  EXPECT_NEAR(p.r, 128, 1);
}

}  // namespace
