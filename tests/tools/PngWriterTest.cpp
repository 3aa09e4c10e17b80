/*
 * Checks writePngFile from outside: one test decodes the written file with libpng and compares the
 * pixels, then compares two files byte for byte; the other expects false for a missing folder and
 * for a short buffer.
 */
#include "tools/capture/PngWriter.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <fstream>
#include <iterator>

#include "tests/support/TempDir.h"

namespace {

// Reads an 8-bit RGB PNG back as top-down rows; empty on any other format.
std::vector<uint8_t> readRgbPng(const std::string& path, int& w, int& h) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
  // Set after the header is read, because that read fills in the file's own format. PNG_IMAGE_SIZE
  // depends on it: 5 x 3 gives 45 bytes.
  image.format = PNG_FORMAT_RGB;
  w = static_cast<int>(image.width);
  h = static_cast<int>(image.height);
  std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return {};
  return rgb;
}

std::string bytesOf(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

TEST(PngWriter, RowsComeBackTopDownAndEqualPicturesGiveEqualFiles) {
  TempDir dir("png");
  const int w = 5, h = 3;
  std::vector<uint8_t> rgb(w * h * 3);
  // Values wrap at 256 (44 * 7 = 308 becomes 52) yet all 45 differ, so swapped rows or channels
  // would show.
  for (size_t i = 0; i < rgb.size(); ++i) rgb[i] = static_cast<uint8_t>(i * 7);
  rgb[0] = 255;  // top-left red channel marks the first row
  ASSERT_TRUE(writePngFile(dir / "a.png", w, h, rgb));
  ASSERT_TRUE(writePngFile(dir / "b.png", w, h, rgb));

  int rw = 0, rh = 0;
  EXPECT_EQ(readRgbPng(dir / "a.png", rw, rh), rgb);
  EXPECT_EQ(rw, w);
  EXPECT_EQ(rh, h);
  EXPECT_EQ(bytesOf(dir / "a.png"), bytesOf(dir / "b.png"));
}

TEST(PngWriter, FailuresAreReportedNotWritten) {
  TempDir dir("png");
  std::vector<uint8_t> rgb(4 * 4 * 3, 9);
  EXPECT_FALSE(writePngFile(dir / "missing/folder/x.png", 4, 4, rgb));
  // 4 x 5 needs 60 bytes, but the buffer holds 48.
  EXPECT_FALSE(writePngFile(dir / "short.png", 4, 5, rgb));  // fewer bytes than the size says
  EXPECT_FALSE(std::ifstream(dir / "short.png").good());
}

}  // namespace
