#include "gpu/CoverageOutline.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>

namespace {

// The half-plane n.p <= h of each direction, tightened as texels come in.
struct Supports {
  float n[CoverageOutline::Directions][2];
  float h[CoverageOutline::Directions];
  Supports() {
    for (int k = 0; k < CoverageOutline::Directions; ++k) {
      const float a = 6.2831853f * static_cast<float>(k) / CoverageOutline::Directions;
      n[k][0] = std::cos(a);
      n[k][1] = std::sin(a);
      h[k] = -1e30f;
    }
  }
  // A texel centred at (cu, cv) is read by samples strictly within one
  // texel (du, dv) of its centre; a quarter texel more covers the
  // rasteriser's fixed-point coordinates.
  void addTexel(float cu, float cv, float du, float dv) {
    for (int k = 0; k < CoverageOutline::Directions; ++k) {
      const float reach = (std::fabs(n[k][0]) * du + std::fabs(n[k][1]) * dv) * 1.25f;
      h[k] = std::max(h[k], n[k][0] * cu + n[k][1] * cv + reach);
    }
  }
  bool empty() const { return h[0] < -1e29f; }
};

using Polygon = std::vector<CoverageOutline::Point>;

// Sutherland-Hodgman: keeps the part of a convex polygon with n.p <= h.
Polygon clip(const Polygon& in, float nx, float ny, float h) {
  Polygon out;
  for (size_t i = 0; i < in.size(); ++i) {
    const CoverageOutline::Point a = in[i], b = in[(i + 1) % in.size()];
    const float da = nx * a.u + ny * a.v - h, db = nx * b.u + ny * b.v - h;
    if (da <= 0) out.push_back(a);
    if ((da < 0 && db > 0) || (da > 0 && db < 0)) {
      const float t = da / (da - db);
      out.push_back({a.u + (b.u - a.u) * t, a.v + (b.v - a.v) * t});
    }
  }
  return out;
}

Polygon outlineOf(const Supports& s) {
  if (s.empty()) return {};
  Polygon p{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (int k = 0; k < CoverageOutline::Directions && !p.empty(); ++k) p = clip(p, s.n[k][0], s.n[k][1], s.h[k]);
  // Vertices closer than this add triangles without cutting anything.
  Polygon merged;
  for (const CoverageOutline::Point& q : p)
    if (merged.empty() || std::fabs(q.u - merged.back().u) + std::fabs(q.v - merged.back().v) > 1e-4f) merged.push_back(q);
  while (merged.size() > 1 &&
         std::fabs(merged.front().u - merged.back().u) + std::fabs(merged.front().v - merged.back().v) <= 1e-4f)
    merged.pop_back();
  return merged.size() >= 3 ? merged : Polygon{};
}

}  // namespace

CoverageOutline::CoverageOutline(unsigned glName) {
  if (glName == 0) return;
  GLint bound = 0, packAlignment = 4;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  glGetIntegerv(GL_PACK_ALIGNMENT, &packAlignment);
  glBindTexture(GL_TEXTURE_2D, glName);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  Supports all;
  std::vector<unsigned char> rgb;
  for (int level = 0;; ++level) {
    GLint w = 0, h = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &w);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_HEIGHT, &h);
    if (w <= 0 || h <= 0) break;
    if (level == 0) size = std::max(w, h);
    rgb.assign(static_cast<size_t>(w) * h * 3, 0);
    glGetTexImage(GL_TEXTURE_2D, level, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    const float du = 1.0f / w, dv = 1.0f / h;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const unsigned char* t = &rgb[(static_cast<size_t>(y) * w + x) * 3];
        if (!(t[0] | t[1] | t[2])) continue;
        const float cu = (x + 0.5f) * du, cv = (y + 0.5f) * dv;
        // A border texel also reaches across the edge when the texture
        // repeats; counting it there always is merely conservative.
        for (int sy = -1; sy <= 1; ++sy)
          for (int sx = -1; sx <= 1; ++sx) {
            if ((sx < 0 && x != w - 1) || (sx > 0 && x != 0) || (sy < 0 && y != h - 1) || (sy > 0 && y != 0)) continue;
            all.addTexel(cu + sx, cv + sy, du, dv);
          }
      }
    outlines.push_back(outlineOf(all));
    if (w == 1 && h == 1) break;
  }
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
  glPixelStorei(GL_PACK_ALIGNMENT, packAlignment);
}

const std::vector<CoverageOutline::Point>& CoverageOutline::outline(int level) const {
  return outlines[static_cast<size_t>(std::clamp(level, 0, levels() - 1))];
}
