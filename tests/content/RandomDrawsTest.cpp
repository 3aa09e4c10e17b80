// The production's use of the one seeded rand() sequence: how many draws each
// step takes, counted here from the recipes, fixes where the cubes' five draws
// and the first text jitter fall; and the same seed builds the same show.
#include <cstdlib>
#include <vector>

#include "animation/Shaker.h"
#include "content/Startup.h"
#include "geometry/Box.h"
#include "materials/DiffuseTexture.h"
#include "particles/ParticleSystem.h"
#include "scene/MeshNode.h"
#include "tests/content/Production.h"
#include "tests/support/GLTest.h"
#include "text/TextOverlay.h"

namespace {

// Draws per particle at construction: life, two discarded, speed, colour
// (three), size, plus the emitter's own.
int particleDraws(int count, int emitterDraws) { return count * (8 + emitterDraws); }
const int Box = 6, BoxEdge = 6, Sphere = 2, Spiral = 0;

// Everything the script draws before the first cube.
int drawsBeforeCubes() {
  int n = 27 + 55 + 111 + 223;                 // noise tables, B = 4, 8, 16, 32
  n += particleDraws(250, Sphere);             // space backdrop: stars
  n += 2 * particleDraws(10, Sphere);          // two galaxy clouds
  n += 700 * 6;                                // star sphere
  n += 4 * particleDraws(35, Box);             // sky dome puffs
  n += particleDraws(750, Sphere);             // terrain rig jet
  n += 3 * 2 * particleDraws(500, Spiral);     // spiral streams
  n += particleDraws(1000, Spiral);            // smoke spiral
  return n;
}

// Everything between the last cube and the first text line's Shaker.
int drawsAfterCubes() {
  int n = particleDraws(600, Box);             // rising motes
  n += particleDraws(600, Box);                // streak field
  n += 25 * particleDraws(120, BoxEdge);       // house dust
  n += particleDraws(800, Sphere);             // flying rig jet
  n += particleDraws(15, Box);                 // nebula
  n += particleDraws(800, Box);                // snowfall
  return n;
}

double next() { return rand() % 1000 / 1000.0; }

struct Cube {
  float x, z, r, g, b;
};

std::vector<Cube> cubesOf(Demo* demo) {
  std::vector<Cube> cubes;
  for (Layer* layer : layersOfScene(demo, 12)) {
    SceneNode* place = layer->root->children.at(0);
    SceneNode* node = place;
    for (int depth = 0; depth < 4; ++depth) node = node->children.at(0);
    auto* mesh = dynamic_cast<MeshNode*>(node);
    auto* box = mesh ? dynamic_cast<::Box*>(mesh->mesh) : nullptr;
    auto* material = box ? dynamic_cast<DiffuseTexture*>(box->material) : nullptr;
    if (!material) return {};
    const float* m = static_cast<TransformNode*>(place)->transformation->matrix();
    cubes.push_back({m[12], m[14], material->color.x, material->color.y, material->color.z});
  }
  return cubes;
}

class RandomDrawsTest : public GLTest {};

TEST_F(RandomDrawsTest, CubesTakeFiveDrawsEachAfterEverythingBuiltBefore) {
  std::vector<Cube> cubes = cubesOf(production());
  ASSERT_EQ(cubes.size(), 110u);
  srand(1337);
  for (int i = drawsBeforeCubes(); i > 0; --i) rand();
  for (size_t i = 0; i < cubes.size(); ++i) {
    SCOPED_TRACE("cube " + std::to_string(i));
    EXPECT_FLOAT_EQ(cubes[i].r, static_cast<float>(next()));
    EXPECT_FLOAT_EQ(cubes[i].g, static_cast<float>(next()));
    EXPECT_FLOAT_EQ(cubes[i].b, static_cast<float>(next()));
    EXPECT_FLOAT_EQ(cubes[i].x, static_cast<float>((next() * 2 - 1) * 100));
    EXPECT_FLOAT_EQ(cubes[i].z, static_cast<float>((next() * 2 - 1) * 100));
  }
  // The ten late cubes drew too: the first credit's jitter comes after them.
  for (int i = drawsAfterCubes(); i > 0; --i) rand();
  const float* m = production()->textOverlay->items.at(0).transformation->matrix();
  EXPECT_FLOAT_EQ(m[12], static_cast<float>(next() * 5 + 50));
  EXPECT_FLOAT_EQ(m[13], static_cast<float>(next() * 5 + 310));
}

TEST_F(RandomDrawsTest, SameSeedBuildsTheSameShowTwice) {
  std::vector<Cube> first = cubesOf(production());
  ASSERT_EQ(first.size(), 110u);
  const std::vector<TextItem> firstText = production()->textOverlay->items;

  srand(1337);
  Demo* again = runStartupScript();
  std::vector<Cube> second = cubesOf(again);
  ASSERT_EQ(second.size(), first.size());
  for (size_t i = 0; i < first.size(); ++i) {
    EXPECT_EQ(first[i].x, second[i].x) << i;
    EXPECT_EQ(first[i].z, second[i].z) << i;
    EXPECT_EQ(first[i].r, second[i].r) << i;
  }
  ASSERT_EQ(again->textOverlay->items.size(), firstText.size());
  for (size_t i = 0; i < 17; ++i) {
    const float* a = firstText[i].transformation->matrix();
    const float* b = again->textOverlay->items[i].transformation->matrix();
    EXPECT_EQ(a[12], b[12]) << "line " << i + 1;
    EXPECT_EQ(a[13], b[13]) << "line " << i + 1;
  }
}

}  // namespace
