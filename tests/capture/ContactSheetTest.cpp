#include "capture/ContactSheet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A 1024x768 still: black bands of 100 rows, the picture between them a flat
// colour with one bright square in its top left corner.
RgbPicture still(uint8_t level) {
  RgbPicture p;
  p.width = 1024;
  p.height = 768;
  p.rgb.assign(1024 * 768 * 3, 0);
  for (int y = 100; y < 668; ++y)
    for (int x = 0; x < 1024; ++x) {
      uint8_t* q = &p.rgb[(static_cast<size_t>(y) * 1024 + x) * 3];
      bool corner = x < 40 && y < 140;
      q[0] = corner ? 255 : level;
      q[1] = corner ? 255 : static_cast<uint8_t>(level / 2);
      q[2] = corner ? 255 : 10;
    }
  return p;
}

const uint8_t* pixel(const RgbPicture& p, int x, int y) { return &p.rgb[(static_cast<size_t>(y) * p.width + x) * 3]; }

int brightIn(const RgbPicture& p, int x0, int y0, int x1, int y1) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) n += pixel(p, x, y)[0] == 255 && pixel(p, x, y)[2] == 255;
  return n;
}

TEST(ContactSheet, StillsGoIntoAGridWithoutTheirBandsAndWithTheirLabels) {
  std::vector<RgbPicture> stills;
  std::vector<std::string> labels;
  for (int i = 0; i < 7; ++i) {
    stills.push_back(still(static_cast<uint8_t>(20 + 30 * i)));
    labels.push_back(sheetLabel(i * 6.0));
  }
  RgbPicture sheet = composeContactSheet(stills, labels);
  // Five columns of 256x142 tiles (the 568 rows between the bands, a
  // quarter each way) with 8-pixel margins and 22 rows of label, two rows.
  const int tileW = 256, tileH = 142, cellW = tileW + 8, cellH = tileH + 22 + 8;
  EXPECT_EQ(sheet.width, 8 + 5 * cellW);
  EXPECT_EQ(sheet.height, 8 + 2 * cellH);
  for (int i = 0; i < 7; ++i) {
    const int x0 = 8 + (i % 5) * cellW, y0 = 8 + (i / 5) * cellH;
    // The tile's own colour in its middle, averaged down but unchanged.
    const uint8_t* mid = pixel(sheet, x0 + tileW / 2, y0 + tileH / 2);
    EXPECT_EQ(mid[0], 20 + 30 * i) << i;
    EXPECT_EQ(mid[1], (20 + 30 * i) / 2) << i;
    // The bright corner lands at the tile's top left: the band was cut off.
    EXPECT_EQ(brightIn(sheet, x0, y0, x0 + 10, y0 + 10), 100) << i;
    EXPECT_EQ(brightIn(sheet, x0 + 10, y0 + 10, x0 + tileW, y0 + tileH), 0) << i;
    // White label glyphs under the tile, within its cell.
    EXPECT_GT(brightIn(sheet, x0, y0 + tileH, x0 + tileW, y0 + tileH + 22), 100) << i;
  }
  // Different times give different labels in the picture.
  const int labelY = 8 + 142;
  std::vector<uint8_t> first, second;
  for (int y = labelY; y < labelY + 22; ++y)
    for (int x = 0; x < 200; ++x) {
      first.push_back(pixel(sheet, 8 + x, y)[0]);
      second.push_back(pixel(sheet, 8 + cellW + x, y)[0]);
    }
  EXPECT_NE(first, second);
  // The cells past the seventh stay the sheet's background.
  EXPECT_EQ(brightIn(sheet, 8 + 2 * cellW, 8 + cellH, sheet.width, sheet.height), 0);
}

TEST(ContactSheet, LabelsGiveMinutesSecondsAndDemoTime) {
  EXPECT_EQ(sheetLabel(0.0), "0:00  0.0 s");
  EXPECT_EQ(sheetLabel(66.0), "1:06  66.0 s");
  EXPECT_EQ(sheetLabel(174.5), "2:54  174.5 s");
}

}  // namespace
