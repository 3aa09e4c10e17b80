// The three particle alpha sprites: a round glow, an irregular puff and a
// soft blob. All are grey (the shaders read one channel as coverage) and fall
// to exact black well inside the border, because the sprites are drawn
// additively and GL_REPEAT would otherwise pull the opposite edge in.
#include <cmath>
#include <vector>

#include "tools/images/Recipes.h"
#include "tools/images/TileNoise.h"

namespace {

const int SpriteSize = 128;

// Pixel centre in [-1, 1] across the sprite.
float centred(int i) { return ((i + 0.5f) / SpriteSize) * 2.0f - 1.0f; }

}  // namespace

Raster makeGlowSprite() {
  Raster out(SpriteSize, SpriteSize);
  for (int y = 0; y < SpriteSize; ++y)
    for (int x = 0; x < SpriteSize; ++x) {
      float px = centred(x), py = centred(y);
      float r2 = px * px + py * py;
      // A hot core over a wide halo; the halo's (1 - r^2)^3 reaches 0 with a
      // flat tangent at r = 1 so no ring shows when sprites overlap.
      float halo = r2 < 1.0f ? (1.0f - r2) * (1.0f - r2) * (1.0f - r2) : 0.0f;
      float core = std::exp(-r2 / (0.16f * 0.16f));
      out.setGrey(x, y, 0.55f * core + 0.45f * halo);
    }
  return out;
}

Raster makePuffSprite() {
  struct Lobe {
    float x, y, radius, weight;
  };
  // Overlapping lobes give the outline; noise eats into it for a torn edge.
  const Lobe lobes[] = {{0.0f, 0.0f, 0.42f, 1.0f},     {-0.28f, 0.12f, 0.30f, 0.8f}, {0.25f, -0.18f, 0.32f, 0.85f},
                        {0.12f, 0.30f, 0.26f, 0.7f},   {-0.18f, -0.30f, 0.24f, 0.6f}, {0.36f, 0.16f, 0.20f, 0.5f},
                        {-0.40f, -0.08f, 0.18f, 0.45f}};
  TileNoise noise(0x9f11u);
  Raster out(SpriteSize, SpriteSize);
  float peak = 0.0f;
  std::vector<float> v(SpriteSize * SpriteSize);
  for (int y = 0; y < SpriteSize; ++y)
    for (int x = 0; x < SpriteSize; ++x) {
      float px = centred(x), py = centred(y);
      float density = 0.0f;
      for (const Lobe& l : lobes) {
        float dx = px - l.x, dy = py - l.y;
        density += l.weight * std::exp(-(dx * dx + dy * dy) / (l.radius * l.radius));
      }
      float u = (x + 0.5f) / SpriteSize, w = (y + 0.5f) / SpriteSize;
      float detail = clamp01(0.75f + 0.55f * noise.fbm(u, w, 2, 4, 0.45f));
      float r2 = px * px + py * py;
      float window = r2 < 1.0f ? (1.0f - r2) * (1.0f - r2) : 0.0f;
      float value = density * detail * window;
      v[y * SpriteSize + x] = value;
      if (value > peak) peak = value;
    }
  for (int y = 0; y < SpriteSize; ++y)
    for (int x = 0; x < SpriteSize; ++x) {
      float value = v[y * SpriteSize + x] / peak;
      out.setGrey(x, y, std::pow(value, 0.85f));
    }
  return out;
}

Raster makeBlobSprite() {
  // A product of identical windows across and down: the picture equals its
  // own transpose, because the two beam quads read it with s and t swapped.
  // The window reaches zero 2 pixels inside the border, mirrored about the
  // centre, so the beam's ends and sides fade fully.
  std::vector<float> w(SpriteSize);
  for (int i = 0; i < SpriteSize; ++i) {
    float s = clamp01((i + 0.5f - 2.0f) / (SpriteSize - 4.0f));
    w[i] = std::pow(std::sin(3.14159265f * s), 1.6f);
  }
  Raster out(SpriteSize, SpriteSize);
  for (int y = 0; y < SpriteSize; ++y)
    for (int x = 0; x < SpriteSize; ++x) {
      float px = centred(x), py = centred(y);
      float round = std::exp(-(px * px + py * py) * 1.6f);
      out.setGrey(x, y, w[x] * w[y] * (0.35f + 0.65f * round));
    }
  return out;
}
