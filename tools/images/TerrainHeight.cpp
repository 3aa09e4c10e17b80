// The terrain's height map (also its alpha, and the parallax walls' height):
// rolling hills cut by one meandering valley that runs from the top of the
// picture to the bottom, so the river lies along the view axis of the terrain
// cameras. The terrain is a 20 x 20 grid, so the valley is several cells
// wide to survive that sampling. The map is clamped at its edges and falls to
// black there, which sinks and fades the terrain's rim instead of ending it
// on a cliff.
#include <cmath>

#include "tools/images/Recipes.h"
#include "tools/images/TileNoise.h"

Raster makeTerrainHeight() {
  const int size = 256;
  TileNoise hills(0x7e1u), crests(0x7e2u), bed(0x7e3u);
  Raster out(size, size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      float u = (x + 0.5f) / size, v = (y + 0.5f) / size;
      const float twoPi = 6.2831853f;
      float course = 0.5f + 0.11f * std::sin(twoPi * (v * 1.15f + 0.1f)) + 0.04f * std::sin(twoPi * (v * 2.7f + 0.6f));
      float d = std::fabs(u - course);
      float banks = smoothstep(0.035f, 0.20f, d);

      float rolling = smoothstep(-0.65f, 0.7f, hills.fbm(u, v, 3, 6, 0.5f));
      float ridge = crests.ridged(u, v, 4, 4, 0.5f);
      float upland = 0.32f + 0.50f * rolling + 0.25f * ridge * rolling;
      // Hills rise away from the river; the floor is low and nearly level so
      // the water finds a clear line.
      float floorLevel = 0.13f + 0.02f * bed.fbm(u, v, 8, 2);
      float h = floorLevel + (upland - floorLevel) * banks * (0.75f + 0.25f * smoothstep(0.2f, 0.45f, d));

      // Separable rim fade: round corners, no crease along the diagonals.
      h *= smoothstep(0.0f, 0.16f, u) * smoothstep(0.0f, 0.16f, 1.0f - u) * smoothstep(0.0f, 0.16f, v) *
           smoothstep(0.0f, 0.16f, 1.0f - v);
      out.setGrey(x, y, h);
    }
  return out;
}
