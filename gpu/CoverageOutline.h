// CoverageOutline: where a mipmapped texture can sample anything but black.
// For every mip level it holds a convex polygon in texture coordinates,
// clipped to the unit square, outside which every sample that reads only
// that level and the finer ones is exactly black: bilinear taps included
// (a texel reaches up to one texel beyond its centre), GL_REPEAT's wrap
// included (border texels count on the far side too). A sprite drawn as this
// polygon instead of its whole quad leaves out only fragments whose alpha map
// reads black, which a program that scales its alpha by that map blends as
// nothing.
// It reads the levels back from GL once, at construction; it does not know
// which level a draw uses (the caller bounds that) and holds no GL object.
#pragma once

#include <vector>

class CoverageOutline {
 public:
  // The polygon is the unit square cut by one half-plane per direction, 16
  // evenly spaced; each cut adds at most one corner.
  static constexpr int Directions = 16;
  static constexpr int MaxCorners = 4 + Directions;

  struct Point {
    float u, v;
  };

  // The outline of the GL texture `glName` (2D, its levels as GL holds
  // them). Texture 0 or one without levels gives no outline: levels() 0.
  explicit CoverageOutline(unsigned glName);

  // Levels 0 .. levels() - 1 have an outline.
  int levels() const { return static_cast<int>(outlines.size()); }
  // The base level's larger side in texels.
  int baseSize() const { return size; }
  // Counter-clockwise vertices of the polygon for samples that read levels
  // 0 .. level (clamped to the last one); empty when all of them are black.
  const std::vector<Point>& outline(int level) const;

 private:
  std::vector<std::vector<Point>> outlines;
  int size = 0;
};
