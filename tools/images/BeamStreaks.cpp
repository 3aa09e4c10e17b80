// The light beams' colour: blue-white cloudy streaks. Each beam quad maps
// the picture once over a shaft 190 units long and 1 unit wide, one quad with
// t along the shaft and the other with s, so the streaks run both ways and
// whichever axis lies along the shaft stretches into rays.
#include <cmath>

#include "tools/images/Recipes.h"
#include "tools/images/TileNoise.h"

Raster makeBeamStreaks() {
  const int size = 256;
  // The beams are heavily minified across their width, so what survives the
  // mipmaps is the broad cloudy light and dark; the streaks add the grain.
  const int unbounded = 1 << 20;  // the picture need not tile: beams map it once
  TileNoise warp(0xb1u), body(0xb2u), streaks(0xb3u);
  const Color deep{0.14f, 0.28f, 0.75f};
  const Color mid{0.42f, 0.62f, 1.00f};
  const Color white{0.95f, 0.97f, 1.00f};
  Raster out(size, size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      float u = (x + 0.5f) / size, v = (y + 0.5f) / size;
      float du = 0.12f * warp.fbm(u, v, 2, 3);
      float cloud = 0.5f + 0.5f * body.fbm(u + du, v + du, 2, 5, 0.5f);
      // Wind-swept streaks along the diagonal: 10:1 stretched noise.
      float along = (u + v) * 0.7071068f + du, across = (u - v) * 0.7071068f + du * 0.5f;
      float streak = 0.0f, w = 1.0f, total = 0.0f;
      for (int o = 0; o < 4; ++o) {
        float k = static_cast<float>(1 << o);
        streak += w * streaks.gradient(across * 20.0f * k + 31.0f * o, along * 2.0f * k, unbounded);
        total += w;
        w *= 0.55f;
      }
      streak = 0.5f + 0.5f * streak / total;
      float value = clamp01((0.6f * cloud + 0.4f * streak - 0.5f) * 2.3f + 0.6f);
      Color c = value < 0.5f ? mix(deep, mid, value * 2.0f) : mix(mid, white, (value - 0.5f) * 2.0f);
      out.set(x, y, c);
    }
  return out;
}
