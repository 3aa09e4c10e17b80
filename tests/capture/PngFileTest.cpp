#include "capture/PngFile.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/Files.h"
#include "tests/support/TempDir.h"

namespace {

TEST(PngFile, RowsComeBackTopDownAndEqualPicturesGiveEqualFiles) {
  TempDir dir("png");
  const int w = 5, h = 3;
  std::vector<uint8_t> rgb(w * h * 3);
  for (size_t i = 0; i < rgb.size(); ++i) rgb[i] = static_cast<uint8_t>(i * 7);
  rgb[0] = 255;  // top-left red channel marks the first row
  ASSERT_TRUE(writePngFile(dir / "a.png", w, h, rgb));
  ASSERT_TRUE(writePngFile(dir / "b.png", w, h, rgb));

  int rw = 0, rh = 0;
  std::vector<uint8_t> back;
  EXPECT_TRUE(readPngFile(dir / "a.png", rw, rh, back));
  EXPECT_EQ(back, rgb);
  EXPECT_EQ(rw, w);
  EXPECT_EQ(rh, h);
  EXPECT_EQ(readFile(dir / "a.png"), readFile(dir / "b.png"));
}

TEST(PngFile, FailuresAreReportedNotWritten) {
  TempDir dir("png");
  std::vector<uint8_t> rgb(4 * 4 * 3, 9);
  EXPECT_FALSE(writePngFile(dir / "missing/folder/x.png", 4, 4, rgb));
  EXPECT_FALSE(writePngFile(dir / "short.png", 4, 5, rgb));  // fewer bytes than the size says
  EXPECT_FALSE(std::ifstream(dir / "short.png").good());
}

TEST(PngFile, AFileThatIsNoWholePngIsNotReadAndLeavesTheOutputsAlone) {
  TempDir dir("png");
  std::ofstream(dir / "text.png") << "not a picture";
  // A real header and the start of the pixels: the read fails part way.
  ASSERT_TRUE(writePngFile(dir / "whole.png", 16, 16, std::vector<uint8_t>(16 * 16 * 3, 200)));
  const std::string whole = readFile(dir / "whole.png");
  std::ofstream(dir / "cut.png", std::ios::binary) << whole.substr(0, whole.size() - 20);
  for (const char* name : {"missing.png", "text.png", "cut.png"}) {
    int w = 7, h = 9;
    std::vector<uint8_t> rgb(3, 1);
    EXPECT_FALSE(readPngFile(dir / name, w, h, rgb)) << name;
    EXPECT_EQ(w, 7) << name;
    EXPECT_EQ(h, 9) << name;
    EXPECT_EQ(rgb, std::vector<uint8_t>(3, 1)) << name;
  }
}

}  // namespace
