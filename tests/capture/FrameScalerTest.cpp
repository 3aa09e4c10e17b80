// The scaled output frame: where the picture lands for frames of several
// shapes (bars above and below, or at the sides), that the letterbox's black
// never bleeds into it, that a flat picture stays exactly flat and a smooth
// one smooth, and that the show's own size is the frame untouched.
#include "capture/FrameScaler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace {

// A 1024x768 frame as the show draws it: black bands, and a picture made by
// `pixel` (x, y within the picture, channel).
template <typename F>
std::vector<uint8_t> showFrame(F pixel) {
  std::vector<uint8_t> rgb(1024 * 768 * 3, 0);
  for (int y = 0; y < PictureHeight; ++y)
    for (int x = 0; x < PictureWidth; ++x)
      for (int c = 0; c < 3; ++c) rgb[((y + LetterboxRows) * 1024 + x) * 3 + c] = pixel(x, y, c);
  return rgb;
}

TEST(FrameScaler, ThePictureFillsTheWidthOrTheHeightCentredWithBlackAround) {
  struct Case {
    int width, height;
    PictureBox box;
  };
  const Case cases[] = {
      {1920, 1080, {0, 7, 1920, 1065}},   // 16:9 is a little taller than the picture
      {2560, 1440, {0, 10, 2560, 1420}},
      {3840, 2160, {0, 15, 3840, 2130}},
      {1024, 768, {0, 100, 1024, 568}},  // the show's own frame
      {640, 360, {0, 2, 640, 355}},       // smaller: shrunk
      {2560, 1080, {306, 0, 1947, 1080}},  // wider than the picture: bars at the sides
      {1080, 1080, {0, 240, 1080, 599}},
  };
  const auto flat = showFrame([](int, int, int c) { return static_cast<uint8_t>(c == 0 ? 200 : c == 1 ? 90 : 40); });
  for (const Case& c : cases) {
    const PictureBox b = fitPicture(c.width, c.height);
    EXPECT_EQ(b.x, c.box.x) << c.width << "x" << c.height;
    EXPECT_EQ(b.y, c.box.y) << c.width << "x" << c.height;
    EXPECT_EQ(b.width, c.box.width) << c.width << "x" << c.height;
    EXPECT_EQ(b.height, c.box.height) << c.width << "x" << c.height;
    // Every pixel inside the box is the flat colour exactly (the edge rows
    // included: no black from the bands), every pixel outside is black.
    FrameScaler scaler(c.width, c.height);
    const std::vector<uint8_t>& out = scaler.scale(flat);
    ASSERT_EQ(out.size(), static_cast<size_t>(c.width) * c.height * 3);
    long wrong = 0;
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < c.width; ++x) {
        const bool inside = x >= b.x && x < b.x + b.width && y >= b.y && y < b.y + b.height;
        const uint8_t* p = &out[(static_cast<size_t>(y) * c.width + x) * 3];
        wrong += inside ? (p[0] != 200 || p[1] != 90 || p[2] != 40) : (p[0] || p[1] || p[2]);
      }
    EXPECT_EQ(wrong, 0) << c.width << "x" << c.height;
  }
}

TEST(FrameScaler, TheShowsOwnSizeIsTheFrameAsDrawn) {
  const auto frame = showFrame([](int x, int y, int c) { return static_cast<uint8_t>((x * 7 + y * 13 + c * 50) % 256); });
  FrameScaler scaler(1024, 768);
  EXPECT_TRUE(scaler.scale(frame) == frame);
}

TEST(FrameScaler, ASmoothPictureStaysSmoothAndSharpEdgesRingOnlyALittle) {
  // A diagonal ramp (smooth) left of x = 512, a hard white/black checker of
  // 64 pixels right of it. Lanczos keeps the ramp within a level of the
  // ramp's own value at the output pixel's centre, and rings at the
  // checker's edges by far less than a bilinear blur would smear them.
  const auto frame = showFrame([](int x, int y, int) {
    if (x < 512) return static_cast<uint8_t>((x + y) * 255 / (512 + 568));
    return static_cast<uint8_t>(((x / 64) + (y / 64)) % 2 ? 255 : 0);
  });
  FrameScaler scaler(1920, 1080);
  const std::vector<uint8_t>& out = scaler.scale(frame);
  const PictureBox b = scaler.box();
  const double sx = 1024.0 / b.width, sy = 568.0 / b.height;
  int rampWorst = 0, sharp = 0;
  for (int y = 8; y < b.height - 8; ++y)
    for (int x = 8; x < b.width - 8; ++x) {
      const double u = (x + 0.5) * sx - 0.5, v = (y + 0.5) * sy - 0.5;
      const int level = out[((static_cast<size_t>(b.y + y)) * 1920 + x) * 3];
      if (u < 500) rampWorst = std::max(rampWorst, std::abs(level - static_cast<int>((u + v) * 255 / (512 + 568) + 0.5)));
      if (u > 520) sharp += level <= 4 || level >= 251;
    }
  EXPECT_LE(rampWorst, 1);
  // Most of the checker is still fully black or fully white.
  const long checker = static_cast<long>(b.height - 16) * static_cast<long>(b.width / 2 - 8 - 8 - 18);
  EXPECT_GT(sharp, checker * 8 / 10);
}

}  // namespace
