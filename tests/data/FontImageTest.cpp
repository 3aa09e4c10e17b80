// The overlay's glyph image: which cells hold ink, that ink never comes
// within 2 pixels of a cell edge, that glyphs share one baseline and that no
// glyph is wider than the overlay's pen step.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/data/BmpImage.h"

namespace {

const int kCell = 32;

struct Ink {
  int maxValue = 0;
  int left = kCell, right = -1, top = kCell, bottom = -1;  // inclusive ink bounds inside the cell
};

Ink cellInk(const BmpImage& img, int cell) {
  Ink ink;
  int x0 = (cell % 16) * kCell, y0 = (cell / 16) * kCell;
  for (int y = 0; y < kCell; ++y)
    for (int x = 0; x < kCell; ++x) {
      int v = img.grey(x0 + x, y0 + y);
      if (v == 0) continue;
      ink.maxValue = std::max(ink.maxValue, v);
      ink.left = std::min(ink.left, x);
      ink.right = std::max(ink.right, x);
      ink.top = std::min(ink.top, y);
      ink.bottom = std::max(ink.bottom, y);
    }
  return ink;
}

Ink charInk(const BmpImage& img, char c) { return cellInk(img, static_cast<unsigned char>(c) - 32); }

class FontImage : public ::testing::Test {
 protected:
  void SetUp() override {
    img = loadBmp("data/font.bmp");
    ASSERT_TRUE(img.loaded) << img.error;
    ASSERT_EQ(img.width, 512);
    ASSERT_EQ(img.height, 512);
    ASSERT_EQ(img.bitsPerPixel, 24);
  }
  BmpImage img;
};

TEST_F(FontImage, SpaceControlCodesAndTheLast32CellsAreEmpty) {
  EXPECT_EQ(cellInk(img, 0).maxValue, 0) << "cell 0 is the space";
  for (int c = 127; c <= 160; ++c) EXPECT_EQ(cellInk(img, c - 32).maxValue, 0) << "character " << c;
  for (int cell = 224; cell < 256; ++cell) EXPECT_EQ(cellInk(img, cell).maxValue, 0) << "cell " << cell;
}

TEST_F(FontImage, EveryVisibleCharacterHasAGlyphInItsCell) {
  for (int c = 33; c <= 255; ++c) {
    if (c >= 127 && c <= 160) continue;
    Ink ink = cellInk(img, c - 32);
    EXPECT_GE(ink.maxValue, 200) << "character " << c << " (cell " << c - 32 << ") has no solid ink";
  }
}

TEST_F(FontImage, NoInkWithinTwoPixelsOfAnyCellEdge) {
  for (int cell = 0; cell < 256; ++cell) {
    Ink ink = cellInk(img, cell);
    if (ink.maxValue == 0) continue;
    EXPECT_GE(ink.left, 2) << "cell " << cell;
    EXPECT_GE(ink.top, 2) << "cell " << cell;
    EXPECT_LE(ink.right, kCell - 3) << "cell " << cell;
    EXPECT_LE(ink.bottom, kCell - 3) << "cell " << cell;
  }
}

TEST_F(FontImage, WhiteOnBlackGrey) {
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x)
      ASSERT_TRUE(img.r(x, y) == img.g(x, y) && img.g(x, y) == img.b(x, y)) << x << "," << y;
}

TEST_F(FontImage, GlyphsStandOnOneBaselineWithDescendersBelowIt) {
  // Rows are counted from the top of the picture, so the baseline is where
  // flat-bottomed letters end; a flipped sheet would put descenders above.
  int baseline = charInk(img, 'H').bottom;
  for (char c : {'E', 'x', 'z', 'M', '1'}) EXPECT_NEAR(charInk(img, c).bottom, baseline, 1) << c;
  for (char c : {'g', 'p', 'y', 'q', 'j'}) EXPECT_GE(charInk(img, c).bottom, baseline + 4) << c;
  EXPECT_LE(charInk(img, 'H').top, charInk(img, 'x').top - 4);
  EXPECT_LE(charInk(img, 'd').top, charInk(img, 'x').top - 4);
}

TEST_F(FontImage, NoGlyphIsWiderThanThePenStep) {
  // The overlay advances 14.4 of 24 units per character, 19.2 of the cell's
  // 32 pixels: ink spanning more would run into the next character.
  int left = kCell, right = -1;
  for (int c = 33; c <= 126; ++c) {
    Ink ink = cellInk(img, c - 32);
    left = std::min(left, ink.left);
    right = std::max(right, ink.right);
  }
  EXPECT_LE(right - left + 1, 20);
  // And the glyphs are not lost in their cells: capitals are at least 16 px tall.
  Ink h = charInk(img, 'H');
  EXPECT_GE(h.bottom - h.top + 1, 16);
}

}  // namespace
