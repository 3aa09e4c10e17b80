// Test helper: decodes a BMP with SDL's loader, exactly as the demo reads its
// data files, and exposes the pixels as top-down RGB for checks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct BmpImage {
  bool loaded = false;
  std::string error;
  int width = 0, height = 0, bitsPerPixel = 0;
  std::vector<uint8_t> rgb;  // top row first, red first

  int r(int x, int y) const { return rgb[(static_cast<size_t>(y) * width + x) * 3]; }
  int g(int x, int y) const { return rgb[(static_cast<size_t>(y) * width + x) * 3 + 1]; }
  int b(int x, int y) const { return rgb[(static_cast<size_t>(y) * width + x) * 3 + 2]; }
  int grey(int x, int y) const { return (r(x, y) + g(x, y) + b(x, y)) / 3; }
};

BmpImage loadBmp(const std::string& path);
std::string readFileBytes(const std::string& path);
