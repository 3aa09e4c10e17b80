// Two distant galaxies for the space backdrop's sprites: a grand-design
// spiral and a barred spiral, each seen at a tilt. They are drawn additively
// with the cloud map as alpha, so everything outside the galaxy is exact
// black and the light is tone-mapped rather than clipped, which keeps the
// cores round instead of flat white discs.
#include <cmath>

#include "tools/images/Recipes.h"
#include "tools/images/TileNoise.h"

namespace {

const int Size = 256;
const float Pi = 3.14159265f;

struct GalaxyShape {
  float tilt;         // inclination; the disc is squashed by cos(tilt)
  float angle;        // position angle of the major axis on the picture
  float pitch;        // spiral arm pitch angle
  float armStart;     // radius at which the arms leave the centre (or the bar)
  float bulgeRadius;
  float discRadius;   // exponential scale length of the disc
  float barLength;    // 0 for no bar
  Color bulgeColor;
  Color armColor;
  Color knotColor;
  uint32_t seed;
};

Raster paintGalaxy(const GalaxyShape& g) {
  TileNoise clumps(g.seed), dust(g.seed + 1), stars(g.seed + 2);
  const float ca = std::cos(g.angle), sa = std::sin(g.angle);
  const float squash = std::cos(g.tilt);
  Raster out(Size, Size);
  for (int y = 0; y < Size; ++y)
    for (int x = 0; x < Size; ++x) {
      float px = ((x + 0.5f) / Size) * 2.0f - 1.0f;
      float py = ((y + 0.5f) / Size) * 2.0f - 1.0f;
      // Into the galaxy's own plane: undo the position angle, then the tilt.
      float gx = (px * ca + py * sa) * 1.05f;
      float gy = (-px * sa + py * ca) / squash * 1.05f;
      float r = std::sqrt(gx * gx + gy * gy);
      float theta = std::atan2(gy, gx);

      float bulge = std::exp(-std::pow(r / g.bulgeRadius, 0.8f) * 2.2f);
      float disc = std::exp(-r / g.discRadius);

      float bar = 0.0f;
      if (g.barLength > 0.0f) {
        float along = gx / g.barLength, across = gy / (g.barLength * 0.22f);
        bar = std::exp(-(along * along * along * along) - across * across);
      }

      // Two logarithmic arms; beyond the start radius the arm phase winds
      // with ln(r). Inside it the arms fade into the bulge or the bar ends.
      float rr = std::fmax(r, g.armStart * 0.5f);
      float phase = 2.0f * (theta - std::log(rr / g.armStart) / std::tan(g.pitch));
      float arm = std::pow(0.5f + 0.5f * std::cos(phase), 3.0f);
      // Dust lanes hug the inner (trailing) edge of each arm.
      float lane = std::pow(0.5f + 0.5f * std::cos(phase + 1.1f), 14.0f);
      float armReach = smoothstep(g.armStart * 0.5f, g.armStart * 1.2f, r) * (1.0f - smoothstep(0.5f, 0.92f, r));

      float u = (x + 0.5f) / Size, v = (y + 0.5f) / Size;
      float clump = clamp01(0.6f + 0.9f * clumps.fbm(u, v, 5, 5));
      float knot = std::pow(clamp01(clumps.fbm(u, v, 20, 2) * 1.8f), 3.0f);
      float dustiness = 1.0f - 0.7f * lane * armReach * clamp01(0.7f + dust.fbm(u, v, 8, 4));

      float armLight = arm * armReach * clump * disc * 2.6f;
      float glow = disc * 0.45f * (1.0f - smoothstep(0.45f, 0.9f, r));
      Color light = g.bulgeColor * (bulge * 2.6f + bar * 1.2f) + g.armColor * (armLight + glow) +
                    g.knotColor * (knot * arm * armReach * disc * 3.0f);
      light = light * dustiness;

      // A few resolved stars in the disc, strongest in the arms.
      float sparkle = hashUnit(x, y, g.seed + 3);
      if (sparkle > 0.985f) light = light + g.armColor * ((sparkle - 0.985f) * 40.0f * (arm + 0.2f) * disc);

      // Exposure curve, then a window that forces exact black at the border.
      float edge = 1.0f - smoothstep(0.82f, 0.97f, std::sqrt(px * px + py * py));
      Color c{1.0f - std::exp(-light.r * 1.5f), 1.0f - std::exp(-light.g * 1.5f), 1.0f - std::exp(-light.b * 1.5f)};
      out.set(x, y, c * edge);
    }
  return out;
}

}  // namespace

Raster makeSpiralGalaxy() {
  GalaxyShape g{};
  g.tilt = 0.62f;
  g.angle = 0.45f;
  g.pitch = 0.30f;
  g.armStart = 0.09f;
  g.bulgeRadius = 0.07f;
  g.discRadius = 0.30f;
  g.barLength = 0.0f;
  g.bulgeColor = {1.00f, 0.86f, 0.62f};
  g.armColor = {0.55f, 0.70f, 1.00f};
  g.knotColor = {1.00f, 0.45f, 0.70f};
  g.seed = 0x6a1u;
  return paintGalaxy(g);
}

Raster makeBarredGalaxy() {
  GalaxyShape g{};
  g.tilt = 0.85f;
  g.angle = -0.35f;
  g.pitch = 0.38f;
  g.armStart = 0.24f;
  g.bulgeRadius = 0.06f;
  g.discRadius = 0.33f;
  g.barLength = 0.24f;
  g.bulgeColor = {1.00f, 0.78f, 0.50f};
  g.armColor = {0.80f, 0.78f, 1.00f};
  g.knotColor = {0.70f, 0.85f, 1.00f};
  g.seed = 0x6b2u;
  return paintGalaxy(g);
}
