// The generated pictures of the data folder, read as the demo reads them,
// and checked for what their roles need: sizes and depth, exact black where
// they are drawn additively, seamless tiling where they repeat, symmetry where
// two quads read them both ways, and the shapes the scenes rely on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "content/Manifest.h"
#include "tests/data/BmpImage.h"

namespace {

// The side of each picture, by slot: the recipes' and the font tool's sizes.
// A manifest entry missing here fails the size test below.
struct ImageSize {
  int slot;
  int size;
};

const ImageSize kSizes[] = {
    {RockWallSlot, 512},     {CloudSlot, 512},        {GlowSpriteSlot, 128}, {FontTextureSlot, 512},
    {PuffSpriteSlot, 128},   {SpiralGalaxySlot, 256}, {BarredGalaxySlot, 256}, {BlobSpriteSlot, 128},
    {BeamStreakSlot, 256},   {TerrainHeightSlot, 256},
};

int expectedSize(int slot) {
  for (const ImageSize& s : kSizes)
    if (s.slot == slot) return s.size;
  ADD_FAILURE() << "no size for slot " << slot << " in the test's table";
  return 0;
}

const char* pathOf(int slot) {
  for (const ImageFile& f : StartupImages)
    if (f.slot == slot) return f.path;
  ADD_FAILURE() << "no image in slot " << slot << " of the manifest";
  return "";
}

BmpImage load(const char* path) {
  BmpImage img = loadBmp(path);
  EXPECT_TRUE(img.loaded) << path << ": " << img.error;
  return img;
}

TEST(ImageFiles, EveryImageOfTheManifestLoadsAs24BitAtItsSize) {
  for (const ImageFile& f : StartupImages) {
    BmpImage img = loadBmp(f.path);
    ASSERT_TRUE(img.loaded) << f.path << ": " << img.error;
    EXPECT_EQ(img.bitsPerPixel, 24) << f.path;
    EXPECT_EQ(img.width, expectedSize(f.slot)) << f.path;
    EXPECT_EQ(img.height, expectedSize(f.slot)) << f.path;
  }
}

// Largest channel value within `ring` pixels of the border.
int borderMax(const BmpImage& img, int ring) {
  int m = 0;
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x)
      if (x < ring || y < ring || x >= img.width - ring || y >= img.height - ring)
        m = std::max({m, img.r(x, y), img.g(x, y), img.b(x, y)});
  return m;
}

TEST(ImageFiles, AdditiveSpritesAndGalaxiesAreBlackAtTheBorder) {
  // A grey rim would show every sprite's square outline when thousands of
  // them are added up, and GL_REPEAT filtering would bleed it across edges.
  for (int slot : {GlowSpriteSlot, PuffSpriteSlot, BlobSpriteSlot, SpiralGalaxySlot, BarredGalaxySlot}) {
    const char* path = pathOf(slot);
    BmpImage img = load(path);
    ASSERT_TRUE(img.loaded);
    EXPECT_EQ(borderMax(img, 2), 0) << path;
    int c = img.width / 2;
    EXPECT_GT(img.grey(c, c), 180) << path << " should be bright at its centre";
  }
}

TEST(ImageFiles, AlphaSpritesAreGrey) {
  for (int slot : {GlowSpriteSlot, PuffSpriteSlot, BlobSpriteSlot, TerrainHeightSlot}) {
    const char* path = pathOf(slot);
    BmpImage img = load(path);
    ASSERT_TRUE(img.loaded);
    for (int y = 0; y < img.height; ++y)
      for (int x = 0; x < img.width; ++x)
        ASSERT_TRUE(img.r(x, y) == img.g(x, y) && img.g(x, y) == img.b(x, y)) << path << " at " << x << "," << y;
  }
}

TEST(ImageFiles, GlowFallsSteadilyFromAWhiteCentre) {
  BmpImage img = load(pathOf(GlowSpriteSlot));
  ASSERT_TRUE(img.loaded);
  EXPECT_GE(img.grey(63, 63), 250);
  // Along the middle row and down the middle column, never brighter outwards.
  for (int i = 64; i < 127; ++i) {
    EXPECT_LE(img.grey(i + 1, 64), img.grey(i, 64)) << "row, x = " << i;
    EXPECT_LE(img.grey(64, i + 1), img.grey(64, i)) << "column, y = " << i;
  }
}

TEST(ImageFiles, BeamAlphaReadsTheSameWithSAndTSwapped) {
  BmpImage img = load(pathOf(BlobSpriteSlot));
  ASSERT_TRUE(img.loaded);
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      ASSERT_EQ(img.grey(x, y), img.grey(y, x)) << x << "," << y;
      ASSERT_EQ(img.grey(x, y), img.grey(img.width - 1 - x, y)) << "both beam ends fade alike, " << x << "," << y;
    }
}

// Mean absolute difference between columns a and b (wrapping), over all channels.
double columnStep(const BmpImage& img, int a, int b) {
  double sum = 0;
  for (int y = 0; y < img.height; ++y)
    sum += std::abs(img.r(a, y) - img.r(b, y)) + std::abs(img.g(a, y) - img.g(b, y)) +
           std::abs(img.b(a, y) - img.b(b, y));
  return sum / img.height;
}

double rowStep(const BmpImage& img, int a, int b) {
  double sum = 0;
  for (int x = 0; x < img.width; ++x)
    sum += std::abs(img.r(x, a) - img.r(x, b)) + std::abs(img.g(x, a) - img.g(x, b)) +
           std::abs(img.b(x, a) - img.b(x, b));
  return sum / img.width;
}

TEST(ImageFiles, RepeatedTexturesTileWithoutASeam) {
  for (int slot : {CloudSlot, RockWallSlot}) {
    const char* path = pathOf(slot);
    BmpImage img = load(path);
    ASSERT_TRUE(img.loaded);
    int n = img.width;
    // The step across the wrap must look like any step inside the picture.
    double inside = 0;
    for (int i = 0; i + 1 < n; ++i) inside += columnStep(img, i, i + 1) + rowStep(img, i, i + 1);
    inside /= 2 * (n - 1);
    EXPECT_LT(columnStep(img, n - 1, 0), 2.0 * inside) << path << " has a seam between its right and left edges";
    EXPECT_LT(rowStep(img, n - 1, 0), 2.0 * inside) << path << " has a seam between its bottom and top edges";
  }
}

TEST(ImageFiles, CloudsRangeFromMidGreyToWhite) {
  // The cloud map is the alpha of the galaxies and the colour of most
  // particles: dark patches would punch holes in both.
  BmpImage img = load(pathOf(CloudSlot));
  ASSERT_TRUE(img.loaded);
  int lo = 255, hi = 0;
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      lo = std::min(lo, img.grey(x, y));
      hi = std::max(hi, img.grey(x, y));
    }
  EXPECT_GE(lo, 90);
  EXPECT_LE(lo, 140);
  EXPECT_GE(hi, 235);
}

TEST(ImageFiles, BeamColourIsBlueWhite) {
  BmpImage img = load(pathOf(BeamStreakSlot));
  ASSERT_TRUE(img.loaded);
  double red = 0, blue = 0;
  int whiteish = 0;
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      ASSERT_GE(img.b(x, y), img.r(x, y)) << "bluer than red everywhere, " << x << "," << y;
      red += img.r(x, y);
      blue += img.b(x, y);
      if (img.r(x, y) > 200) ++whiteish;
    }
  EXPECT_GT((blue - red) / (img.width * img.height), 60.0);
  EXPECT_GT(whiteish, img.width * img.height / 50) << "some streaks reach white";
}

TEST(ImageFiles, TerrainHasDarkEdgesAndARiverValleyDownItsLength) {
  BmpImage img = load(pathOf(TerrainHeightSlot));
  ASSERT_TRUE(img.loaded);
  EXPECT_LE(borderMax(img, 1), 2);
  // Along the middle half of the terrain, every row crosses one valley that
  // lies well below the hills on both its sides: the river's bed.
  for (int y = img.height / 4; y < img.height * 3 / 4; ++y) {
    int lo = 255, at = 0;
    for (int x = img.width / 4; x < img.width * 3 / 4; ++x)
      if (img.grey(x, y) < lo) lo = img.grey(x, y), at = x;
    int left = 0, right = 0;
    for (int x = img.width / 8; x < at; ++x) left = std::max(left, img.grey(x, y));
    for (int x = at; x < img.width * 7 / 8; ++x) right = std::max(right, img.grey(x, y));
    EXPECT_LT(lo * 2, left) << "row " << y;
    EXPECT_LT(lo * 2, right) << "row " << y;
    EXPECT_GT(lo, 10) << "the bed stays above the dark rim, row " << y;
  }
}

}  // namespace
