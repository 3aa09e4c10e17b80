#include "capture/ContactSheet.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/Files.h"
#include "tests/support/TempDir.h"
#include "capture/CapturePlan.h"
#include "capture/PngFile.h"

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

TEST(ContactSheet, TheFileWrittenRowByRowIsTheComposedSheetAndAFailureLeavesTheOldOne) {
  // Eleven stills: three rows, the last one short, so every band edge and
  // the empty cells after the last still are crossed.
  TempDir dir("sheet");
  CapturePlan plan;
  std::vector<RgbPicture> stills;
  std::vector<std::string> labels;
  for (int i = 0; i < 11; ++i) {
    stills.push_back(still(static_cast<uint8_t>(10 + 20 * i)));
    const double t = i * 16.5;
    labels.push_back(sheetLabel(t));
    plan.stillList.push_back(PlannedStill{t, static_cast<uint64_t>(i), "still-" + std::to_string(i) + ".png"});
    ASSERT_TRUE(writePngFile(dir / plan.stillList.back().name, 1024, 768, stills.back().rgb));
  }
  std::string error;
  ASSERT_TRUE(writeContactSheet(plan, dir.path(), dir / "sheet.png", error)) << error;
  RgbPicture composed = composeContactSheet(stills, labels);
  RgbPicture written;
  ASSERT_TRUE(readPngFile(dir / "sheet.png", written.width, written.height, written.rgb));
  EXPECT_EQ(written.width, composed.width);
  EXPECT_EQ(written.height, 8 + 3 * (142 + 22 + 8));
  EXPECT_TRUE(written.rgb == composed.rgb);

  // A still gone: no sheet, and the one already at the name is kept.
  const std::string before = readFile(dir / "sheet.png");
  std::filesystem::remove(dir / "still-7.png");
  EXPECT_FALSE(writeContactSheet(plan, dir.path(), dir / "sheet.png", error));
  EXPECT_EQ(error, "cannot read the still " + dir.path() + "/still-7.png for the contact sheet");
  EXPECT_TRUE(readFile(dir / "sheet.png") == before);
  size_t entries = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) entries += entry.path() != "";
  EXPECT_EQ(entries, 11u);  // ten stills and the sheet: no hidden half-written file
}

}  // namespace
