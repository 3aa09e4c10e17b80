// The general-purpose cloud map: soft, domain-warped fractal clouds from
// mid-grey to white with a faint cool-to-warm tint. It is the colour of the
// skies, planet, spheres, cubes and terrain, the colour map of most particles,
// the galaxies' alpha and the parallax walls' normal map, so it must tile
// seamlessly (every noise term wraps with the picture) and keep its values
// high: nothing darker than mid-grey, or the particles and galaxies vanish.
#include <cmath>

#include "tools/images/Recipes.h"
#include "tools/images/TileNoise.h"

Raster makeClouds() {
  const int size = 512;
  TileNoise warpX(0x51u), warpY(0x52u), body(0x53u), fine(0x54u);
  const Color shade{0.80f, 0.84f, 0.95f};  // faint lavender-blue in the hollows
  const Color light{1.00f, 0.99f, 0.96f};  // warm white on the crests
  Raster out(size, size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      float u = (x + 0.5f) / size, v = (y + 0.5f) / size;
      // Warping by a periodic offset keeps the result periodic.
      float du = 0.10f * warpX.fbm(u, v, 2, 4);
      float dv = 0.10f * warpY.fbm(u, v, 2, 4);
      float n = body.fbm(u + du, v + dv, 4, 6, 0.5f);
      float billow = smoothstep(-0.55f, 0.65f, n);
      billow = std::pow(billow, 0.9f);
      float grain = 0.03f * fine.fbm(u, v, 32, 3);
      float value = 0.46f + 0.54f * clamp01(billow + grain);
      Color tint = mix(shade, light, smoothstep(0.5f, 1.0f, value));
      out.set(x, y, tint * value);
    }
  return out;
}
