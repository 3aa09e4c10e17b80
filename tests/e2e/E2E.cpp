/*
 * Runs the capture program on an X server of its own and turns screens and PNG files into pictures
 * to measure. A screen grab is written as a PNG and read back by readPicture(), so a failed grab
 * and an unreadable file both give width 0. The measures index the pixels directly, so check the
 * width before calling them.
 */
#include "tests/e2e/E2E.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "capture/PngFile.h"

PrivateDisplay::PrivateDisplay() {
  std::string error;
  if (!server_.start(error)) fprintf(stderr, "%s\n", error.c_str());
}

ProcessResult capture(const std::vector<std::string>& options, double timeoutSeconds) {
  PrivateDisplay display;
  // EXPECT, since gtest's ASSERT macros cannot be used in a function that returns a value.
  EXPECT_TRUE(display.ok());
  std::vector<std::string> argv = {DEMO_CAPTURE_EXE, "--quiet"};
  argv.insert(argv.end(), options.begin(), options.end());
  return runProcess(argv, {display.env()}, BUILD_DIR, timeoutSeconds);
}

std::string sdl12CompatEnv() { return "LD_LIBRARY_PATH=" SDL12_COMPAT_DIR; }

std::vector<SdlUnderTest> bothSdls() { return {{"classic SDL", {}}, {"sdl12-compat", {sdl12CompatEnv()}}}; }

std::vector<std::string> withEnv(std::vector<std::string> env, const std::vector<std::string>& more) {
  env.insert(env.end(), more.begin(), more.end());
  return env;
}

Picture grabScreen(const PrivateDisplay& display, const std::string& png) {
  ProcessResult r = runProcess({"/usr/bin/ffmpeg", "-v", "error", "-f", "x11grab", "-draw_mouse", "0", "-video_size",
                                "1024x768", "-i", display.name(), "-frames:v", "1", "-y", png});
  if (r.exitCode != 0) return Picture();
  return readPicture(png);
}

size_t countOf(const std::string& text, const std::string& what) {
  size_t n = 0;
  // Matches do not overlap: "aa" is found twice in "aaaa". `what` must not be empty, or the search
  // would never move on.
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
  return n;
}

void copyDataFolder(const std::string& dir) {
  std::filesystem::copy(BUILD_DIR "/data", dir + "/data", std::filesystem::copy_options::recursive);
}

std::string placeProgram(const std::string& exe, const std::string& dir) {
  const std::string placed = dir + "/" + std::filesystem::path(exe).filename().string();
  std::error_code error;
  // The error code keeps a failed link from throwing, so the copy gets its turn; a failed copy
  // does throw.
  std::filesystem::create_hard_link(exe, placed, error);
  if (error) std::filesystem::copy_file(exe, placed);
  return placed;
}

// x1 and y1 are exclusive, and the rectangle must not be empty: 10,20 to 12,21 divides by 2
// pixels.
double Picture::meanLevel(int x0, int y0, int x1, int y1) const {
  double sum = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const uint8_t* p = at(x, y);
      sum += (p[0] + p[1] + p[2]) / 3.0;
    }
  return sum / ((x1 - x0) * (y1 - y0));
}

int Picture::maxLevel(int x0, int y0, int x1, int y1) const {
  int best = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      for (int c = 0; c < 3; ++c) best = std::max(best, static_cast<int>(at(x, y)[c]));
  return best;
}

int Picture::countAtLeast(int x0, int y0, int x1, int y1, int level) const {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const uint8_t* p = at(x, y);
      // The comparison adds 0 or 1: at level 100, a pixel of 200, 200, 90 adds 0.
      n += p[0] >= level && p[1] >= level && p[2] >= level;
    }
  return n;
}

Picture readPicture(const std::string& path) {
  Picture picture;
  // A new Picture, so nothing from a failed read gets out.
  if (!readPngFile(path, picture.width, picture.height, picture.rgb)) return Picture();
  return picture;
}
