/*
 * Colour arithmetic works on unclamped floats, so sums may pass 1 until toBytes clamps and rounds
 * them to bytes.
 */
#include "tools/images/Raster.h"

#include <cmath>

Color operator+(Color a, Color b) { return Color{a.r + b.r, a.g + b.g, a.b + b.b}; }
Color operator*(Color a, float k) { return Color{a.r * k, a.g * k, a.b * k}; }
Color operator*(Color a, Color b) { return Color{a.r * b.r, a.g * b.g, a.b * b.b}; }
Color mix(Color a, Color b, float t) { return a * (1.0f - t) + b * t; }

float clamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }

// The edges must differ, because their gap is the divisor. The curve is flat at both ends:
// smoothstep(0, 1, 0.25) gives 0.0625 * 2.5 = 0.15625.
float smoothstep(float edge0, float edge1, float v) {
  float t = clamp01((v - edge0) / (edge1 - edge0));
  return t * t * (3.0f - 2.0f * t);
}

Raster::Raster(int width, int height)
    : width(width), height(height), pixels(static_cast<size_t>(width) * height, Color{0, 0, 0}) {}

std::vector<uint8_t> Raster::toBytes() const {
  std::vector<uint8_t> out;
  out.reserve(pixels.size() * 3);
  for (const Color& c : pixels) {
    // Rounding rather than truncating: 0.5 becomes 127.5 and is stored as 128.
    out.push_back(static_cast<uint8_t>(std::lround(clamp01(c.r) * 255.0f)));
    out.push_back(static_cast<uint8_t>(std::lround(clamp01(c.g) * 255.0f)));
    out.push_back(static_cast<uint8_t>(std::lround(clamp01(c.b) * 255.0f)));
  }
  return out;
}
