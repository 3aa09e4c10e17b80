// The BMP writer against SDL's own loader: the pixels come back where they
// were put (top row first, red as red) whatever the row padding.
#include "tools/images/BmpWriter.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "tests/data/BmpImage.h"

namespace {

TEST(BmpWriter, RoundTripsThroughSdlAtEveryRowPadding) {
  // 24 px rows need no padding, 25 px rows one byte, 1 and 2 px rows 1 and 2.
  for (int width : {1, 2, 24, 25}) {
    const int height = 3;
    std::vector<uint8_t> rgb;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        rgb.push_back(static_cast<uint8_t>(10 * x + 1));
        rgb.push_back(static_cast<uint8_t>(60 * y + 2));
        rgb.push_back(static_cast<uint8_t>(200 - x - y));
      }
    std::string path = std::string(BUILD_DIR) + "/bmp_writer_" + std::to_string(width) + ".bmp";
    std::string error;
    ASSERT_TRUE(writeBmp24(path, width, height, rgb, error)) << error;
    BmpImage img = loadBmp(path);
    ASSERT_TRUE(img.loaded) << width << ": " << img.error;
    EXPECT_EQ(img.bitsPerPixel, 24);
    ASSERT_EQ(img.width, width);
    ASSERT_EQ(img.height, height);
    EXPECT_EQ(img.rgb, rgb) << "width " << width;
    EXPECT_EQ(readFileBytes(path).size(), 54u + height * ((width * 3 + 3) / 4 * 4));
    std::remove(path.c_str());
  }
}

TEST(BmpWriter, RefusesMismatchedPixelsAndUnwritablePaths) {
  std::string error;
  EXPECT_FALSE(writeBmp24(std::string(BUILD_DIR) + "/never.bmp", 4, 4, std::vector<uint8_t>(47), error));
  EXPECT_NE(error.find("does not match 4x4"), std::string::npos) << error;
  error.clear();
  EXPECT_FALSE(writeBmp24("/nonexistent-folder/x.bmp", 1, 1, {1, 2, 3}, error));
  EXPECT_NE(error.find("cannot write /nonexistent-folder/x.bmp"), std::string::npos) << error;
}

}  // namespace
