// A floating-point RGB picture that the image recipes paint into, and its
// conversion to the 8-bit rows the BMP writer takes. Row 0 is the top row.
// It does not filter, resample or know about any file format.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct Color {
  float r, g, b;
};

Color operator+(Color a, Color b);
Color operator*(Color a, float k);
Color operator*(Color a, Color b);
Color mix(Color a, Color b, float t);

class Raster {
 public:
  Raster(int width, int height);

  // Fixed at construction.
  int width;
  int height;

  Color at(int x, int y) const { return pixels[index(x, y)]; }
  void set(int x, int y, Color c) { pixels[index(x, y)] = c; }
  void setGrey(int x, int y, float v) { set(x, y, Color{v, v, v}); }

  // Channels clamped to [0, 1] and rounded to the nearest 8-bit step.
  std::vector<uint8_t> toBytes() const;

 private:
  size_t index(int x, int y) const { return static_cast<size_t>(y) * width + x; }

  std::vector<Color> pixels;
};

float clamp01(float v);
float smoothstep(float edge0, float edge1, float v);
