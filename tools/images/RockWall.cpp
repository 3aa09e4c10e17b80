// A tiling wall of rough-hewn stone blocks in running courses, for the
// growing houses. The blocks are laid out on a wrapped strip per course and
// their edges are jittered by periodic noise, so the picture repeats without
// a seam. A height field (blocks bulge, mortar sinks) is shaded by a soft
// light from the upper left: enough relief to read as stone under the lit
// program, not so much that it fights the scene's own light.
#include <cmath>
#include <vector>

#include "tools/images/Recipes.h"
#include "tools/images/TileNoise.h"

namespace {

const int Size = 512;
const int Courses = 8;

struct Course {
  float offset;
  std::vector<float> joints;  // stone starts in [0, 1), ascending, wrapped by offset
  uint32_t seed;
};

std::vector<Course> layCourses() {
  std::vector<Course> courses;
  for (int k = 0; k < Courses; ++k) {
    Course c;
    c.seed = hashPoint(k, 17, 0x70c4u);
    c.offset = hashUnit(k, 3, 0x70c4u);
    int stones = 4 + static_cast<int>(hashPoint(k, 5, 0x70c4u) % 3);
    std::vector<float> widths;
    float total = 0.0f;
    for (int i = 0; i < stones; ++i) {
      widths.push_back(1.0f + 0.8f * hashUnit(k, 100 + i, 0x70c4u));
      total += widths.back();
    }
    float at = 0.0f;
    for (float w : widths) {
      c.joints.push_back(at);
      at += w / total;
    }
    courses.push_back(c);
  }
  return courses;
}

struct StoneHit {
  float edge;      // distance in pixels to the nearest joint of the block
  uint32_t stone;  // identity of the block, for its colour
};

StoneHit findStone(const std::vector<Course>& courses, float u, float v) {
  float cv = v * Courses;
  int k = static_cast<int>(std::floor(cv));
  float fy = cv - k;
  k = ((k % Courses) + Courses) % Courses;
  const Course& c = courses[k];
  float s = u - c.offset;
  s -= std::floor(s);
  size_t i = c.joints.size() - 1;
  for (size_t j = 0; j + 1 < c.joints.size(); ++j)
    if (s < c.joints[j + 1]) {
      i = j;
      break;
    }
  float start = c.joints[i];
  float end = i + 1 < c.joints.size() ? c.joints[i + 1] : 1.0f;
  float dx = std::fmin(s - start, end - s) * Size;
  float dy = std::fmin(fy, 1.0f - fy) * (Size / Courses);
  // Soft minimum rounds the block corners.
  float edge = -2.5f * std::log(std::exp(-dx / 2.5f) + std::exp(-dy / 2.5f));
  return StoneHit{edge, c.seed ^ static_cast<uint32_t>(i * 2654435761u)};
}

}  // namespace

Raster makeRockWall() {
  const std::vector<Course> courses = layCourses();
  const Color palette[] = {{0.60f, 0.56f, 0.50f}, {0.66f, 0.60f, 0.52f}, {0.52f, 0.50f, 0.48f},
                           {0.70f, 0.63f, 0.53f}, {0.56f, 0.49f, 0.43f}, {0.62f, 0.60f, 0.57f}};
  const Color mortar{0.55f, 0.53f, 0.49f};
  TileNoise jitterX(0x11u), jitterY(0x12u), grain(0x13u), stains(0x14u), pits(0x15u);

  std::vector<float> height(Size * Size);
  std::vector<Color> albedo(Size * Size);
  for (int y = 0; y < Size; ++y)
    for (int x = 0; x < Size; ++x) {
      float u = (x + 0.5f) / Size, v = (y + 0.5f) / Size;
      float ju = 0.012f * jitterX.fbm(u, v, 8, 4);
      float jv = 0.012f * jitterY.fbm(u, v, 8, 4);
      StoneHit hit = findStone(courses, u + ju, v + jv);
      float g = grain.fbm(u, v, 64, 3);
      float pit = pits.ridged(u, v, 16, 3);
      float blockiness = smoothstep(2.0f, 12.0f, hit.edge);
      float mortarMask = 1.0f - smoothstep(1.8f, 4.0f, hit.edge + 1.5f * g);

      float stoneHeight = 0.35f + 0.65f * blockiness + 0.10f * g - 0.12f * pit * pit * pit;
      float mortarHeight = 0.08f + 0.04f * g;
      height[y * Size + x] = mortarHeight + (stoneHeight - mortarHeight) * (1.0f - mortarMask);

      Color base = palette[hit.stone % 6];
      float shadeJitter = 0.9f + 0.2f * ((hit.stone >> 8) % 256) / 255.0f;
      float stain = 0.88f + 0.12f * stains.fbm(u, v, 4, 4);
      Color stone = base * (shadeJitter * stain * (0.92f + 0.16f * g));
      Color m = mortar * (0.9f + 0.2f * g);
      albedo[y * Size + x] = mix(stone, m, mortarMask);
    }

  // Light from the upper left and in front; the texture is seen upright on
  // the walls, so "up" is row 0.
  const float lx = -0.45f, ly = -0.55f, lz = 0.70f;
  Raster out(Size, Size);
  for (int y = 0; y < Size; ++y)
    for (int x = 0; x < Size; ++x) {
      auto h = [&](int xx, int yy) { return height[((yy + Size) % Size) * Size + (xx + Size) % Size]; };
      float nx = (h(x - 1, y) - h(x + 1, y)) * 6.0f;
      float ny = (h(x, y - 1) - h(x, y + 1)) * 6.0f;
      float nz = 1.0f;
      float len = std::sqrt(nx * nx + ny * ny + nz * nz);
      float diffuse = (nx * lx + ny * ly + nz * lz) / len;
      float occlusion = 0.72f + 0.28f * clamp01(h(x, y) * 1.4f);
      float light = (0.35f + 0.75f * clamp01(diffuse)) * occlusion;
      out.set(x, y, albedo[y * Size + x] * light);
    }
  return out;
}
