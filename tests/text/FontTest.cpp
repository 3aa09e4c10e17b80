// The font's glyph geometry read back as pixels: cell c - 32, upright glyphs,
// 24-unit quads scaled, a 14.4-unit advance, the 640 x 480 overlay space.
// Drawn with no program, so texture times colour is exactly what lands.
#include "text/Font.h"

#include <GL/glew.h>

#include <memory>

#include "gpu/ShaderLibrary.h"
#include "gpu/TextureTable.h"
#include "tests/support/GLTest.h"
#include "tests/support/PipelineState.h"
#include "tests/text/GlyphSheet.h"

namespace {

class FontTest : public GLTest {
 protected:
  static void SetUpTestSuite() {
    ensureGLContext();
    GlyphSheet sheet;
    sheet.paintCell('A' - 32, 255, 0, 0, true);  // red top half only
    sheet.paintCell('B' - 32, 0, 255, 0);
    sheet.paintCell(0, 255, 255, 0);  // the space
    gTextures.registerTexture(FontTextureSlot, sheet.upload());
    font.reset(new Font);
  }
  static void TearDownTestSuite() { font.reset(); }

  void SetUp() override {
    GLTest::SetUp();
    resetPipelineState();
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }

  void drawAt(const char* text, float x, float y, float z, float scale) {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1};
    font->draw(m, text, scale, 1, 1, 1, 1);
  }

  static std::unique_ptr<Font> font;
};
std::unique_ptr<Font> FontTest::font;

enum Colour { Black, Red, Green, Yellow };

Colour colourAt(int x, int y) {
  Rgb p = readPixel(x, y);
  if (p.r > 200 && p.g > 200 && p.b < 50) return Yellow;
  if (p.r > 200 && p.g < 50 && p.b < 50) return Red;
  if (p.g > 200 && p.r < 50 && p.b < 50) return Green;
  EXPECT_TRUE(p.r < 20 && p.g < 20 && p.b < 20) << "unexpected colour at " << x << "," << y;
  return Black;
}

TEST_F(FontTest, TwoLettersAtScaleTwo) {
  // "AB" at (50, 100), scale 2: A covers units x 50..98, B 78.8..126.8, both
  // y 100..148. The window is 1.6 pixels per unit: A is pixels x 80..156.8,
  // B 126.1..202.9, y 160..236.8. z = 5 would fall outside the overlay's
  // depth range if the draw did not force it to 0.
  drawAt("AB", 50, 100, 5, 2);
  writePng("text-ab.png", 1024, 768, flipRows(readPixels(0, 0, 1024, 768), 1024, 768));
  struct Probe {
    int x, y;
    Colour expect;
    const char* where;
  };
  const Probe probes[] = {
      {82, 234, Red, "A's top left"},
      {123, 200, Red, "A's top half just before B starts"},
      {100, 175, Black, "A's bottom half is transparent in the sheet"},
      {129, 200, Green, "B over A where they overlap"},
      {200, 162, Green, "B's bottom right"},
      {205, 200, Black, "right of B"},
      {77, 200, Black, "left of A"},
      {100, 157, Black, "below the line"},
      {100, 239, Black, "above the line"},
  };
  for (const Probe& p : probes) EXPECT_EQ(colourAt(p.x, p.y), p.expect) << p.where;
}

TEST_F(FontTest, SpaceDrawsCellZeroAndAdvances) {
  drawAt(" B", 0, 0, 0, 1);
  // Scale 1: the space's quad is pixels 0..38.4, B starts at 23.04.
  EXPECT_EQ(colourAt(10, 20), Yellow);
  EXPECT_EQ(colourAt(30, 20), Green);
  EXPECT_EQ(colourAt(50, 20), Green);
  EXPECT_EQ(colourAt(64, 20), Black);
}

TEST_F(FontTest, DrawLeavesBlendOffDepthOnAndTheSheetBound) {
  glEnable(GL_BLEND);
  drawAt("A", 10, 10, 0, 1);
  EXPECT_FALSE(glIsEnabled(GL_BLEND));
  EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
  EXPECT_EQ(glInteger(GL_MATRIX_MODE), GL_MODELVIEW);
  EXPECT_EQ(static_cast<GLuint>(glInteger(GL_TEXTURE_BINDING_2D)), gTextures.texture(FontTextureSlot));
  EXPECT_EQ(glInteger(GL_BLEND_SRC), GL_SRC_ALPHA);
  EXPECT_EQ(glInteger(GL_BLEND_DST), GL_ONE_MINUS_SRC_ALPHA);
  // The transformation's matrix is only read.
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 3, 4, 7, 1};
  font->draw(m, "A", 1, 1, 1, 1, 1);
  EXPECT_EQ(m[14], 7.0f);
  EXPECT_TRUE(glIsList(font->listBase) && glIsList(font->listBase + 255));
}

}  // namespace
