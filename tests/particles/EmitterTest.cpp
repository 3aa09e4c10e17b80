// The four emitter shapes: ranges and shapes over many emits, the exact order
// of their rand() draws, and the spiral's turning heading.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "particles/ParticleEmitter.h"
#include "tests/support/ClockDriver.h"

namespace {

// Only x, y and z count. The tests keep w at 1, and including it would stretch a unit direction to
// sqrt(2).
float len(const Vector3& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

// The values the shared generator will hand out next, without consuming them
// from the caller's point of view: reseeds and replays.
struct Replay {
  // Construction reseeds the global generator, so build it before the emit under test. Any other
  // rand() call in between shifts every index.
  explicit Replay(unsigned seed) {
    srand(seed);
    for (int& v : values) v = rand();
    // Rewinds to the first value. Without this the emitter would start at the seventeenth draw and
    // match nothing in values.
    srand(seed);
  }
  // Maps draw i to 0 through 0.999 in steps of 0.001: a draw of 1250 gives 0.25.
  float r(int i) const { return static_cast<float>(values[i] % 1000) / 1000.0f; }
  // Signed form, from -1 to 0.998: r = 0.25 gives -0.5, and a draw of 500 modulo 1000 gives
  // exactly 0.
  float s(int i) const { return 2.0f * r(i) - 1.0f; }
  int values[16];
};

TEST(EmitterTest, BoxOffsetsStayInsideTheBox) {
  srand(5);
  BoxEmitter box;
  box.width = 20;
  box.height = 5;
  box.depth = 20;
  for (int i = 0; i < 3000; ++i) {
    Vector3 offset{0, 0, 0, 1}, direction{0, 0, 0, 1};
    box.emit(offset, direction);
    EXPECT_LE(std::fabs(offset.x), 10.0f);
    EXPECT_LE(std::fabs(offset.y), 2.5f);
    EXPECT_LE(std::fabs(offset.z), 10.0f);
    const float n = len(direction);
    // Zero length is accepted because three draws of 500 modulo 1000 make every component 0, which
    // cannot be normalised.
    EXPECT_TRUE(std::fabs(n - 1.0f) < 1e-5f || n == 0.0f) << n;
    EXPECT_EQ(offset.w, 1.0f);
    EXPECT_EQ(direction.w, 1.0f);
  }
}

TEST(EmitterTest, BoxDrawsOffsetThenDirection) {
  Replay next(11);
  BoxEmitter box;
  box.width = 4;
  box.height = 6;
  box.depth = 8;
  Vector3 offset{0, 0, 0, 1}, direction{0, 0, 0, 1};
  box.emit(offset, direction);
  // The signed draw scales half the extent, so width 4 gives a factor of 2.
  EXPECT_FLOAT_EQ(offset.x, next.s(0) * 2);
  EXPECT_FLOAT_EQ(offset.y, next.s(1) * 3);
  EXPECT_FLOAT_EQ(offset.z, next.s(2) * 4);
  const float n = std::sqrt(next.s(3) * next.s(3) + next.s(4) * next.s(4) + next.s(5) * next.s(5));
  EXPECT_NEAR(direction.x, next.s(3) / n, 1e-6f);
  EXPECT_NEAR(direction.y, next.s(4) / n, 1e-6f);
  EXPECT_NEAR(direction.z, next.s(5) / n, 1e-6f);
  // Draws 0 to 5 must be used up and no more, so the generator's next value has to be number 6.
  EXPECT_EQ(rand(), next.values[6]) << "six draws";
}

TEST(EmitterTest, BoxEdgeOffsetsLieOnTheOutlineAndLeanOutwards) {
  srand(6);
  BoxEdgeEmitter edge;
  edge.width = 12;
  edge.height = 99;  // unused
  edge.depth = 6;
  int onXSides = 0, onZSides = 0;
  for (int i = 0; i < 3000; ++i) {
    Vector3 offset{0, 0, 0, 1}, direction{0, 0, 0, 1};
    edge.emit(offset, direction);
    EXPECT_EQ(offset.y, 0.0f);
    // Exact comparison works because the half extents 6 and 3 are exact floats. A corner satisfies
    // both tests and is counted on both sides.
    const bool xSide = std::fabs(offset.x) == 6.0f;
    const bool zSide = std::fabs(offset.z) == 3.0f;
    EXPECT_TRUE(xSide || zSide) << offset.x << "," << offset.z;
    EXPECT_LE(std::fabs(offset.x), 6.0f);
    EXPECT_LE(std::fabs(offset.z), 3.0f);
    onXSides += xSide;
    onZSides += zSide;
    // An offset of 0 belongs to the positive side. The direction checks are not strict, since a
    // component may be 0.
    if (offset.x < 0) {
      EXPECT_LE(direction.x, 0.0f);
    }
    if (offset.x >= 0) {
      EXPECT_GE(direction.x, 0.0f);
    }
    if (offset.z < 0) {
      EXPECT_LE(direction.z, 0.0f);
    }
    if (offset.z >= 0) {
      EXPECT_GE(direction.z, 0.0f);
    }
    const float n = len(direction);
    EXPECT_TRUE(std::fabs(n - 1.0f) < 1e-5f || n == 0.0f) << n;
  }
  EXPECT_GT(onXSides, 1000);
  EXPECT_GT(onZSides, 1000);
}

TEST(EmitterTest, BoxEdgeDrawOrderForBothBranches) {
  BoxEdgeEmitter edge;
  edge.width = 10;
  edge.depth = 4;
  bool sawBranch[2] = {false, false};
  // Tries seeds until both branches have run. The check after the loop fails if 39 seeds never
  // reach one of them.
  for (unsigned seed = 1; seed < 40 && !(sawBranch[0] && sawBranch[1]); ++seed) {
    Replay next(seed);
    Vector3 offset{0, 0, 0, 1}, direction{0, 0, 0, 1};
    edge.emit(offset, direction);
    const bool alongX = next.s(0) >= 0;
    sawBranch[alongX] = true;
    if (alongX) {
      EXPECT_FLOAT_EQ(offset.x, next.s(1) * 5);
      // The side test is strict while the branch test is not: a draw giving exactly 0 picks the
      // negative side here but the x branch above.
      EXPECT_EQ(offset.z, next.s(2) > 0 ? 2.0f : -2.0f);
    } else {
      EXPECT_FLOAT_EQ(offset.z, next.s(1) * 2);
      EXPECT_EQ(offset.x, next.s(2) > 0 ? 5.0f : -5.0f);
    }
    // x and z take the unsigned draw so that the flips below can point them outwards. With
    // offset.x at -5, r = 0.25 becomes -0.25 before normalising. y keeps its signed draw.
    float d[3] = {next.r(3), next.s(4), next.r(5)};
    if (offset.x < 0) d[0] = -d[0];
    if (offset.z < 0) d[2] = -d[2];
    const float n = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    EXPECT_NEAR(direction.x, d[0] / n, 1e-6f) << "seed " << seed;
    EXPECT_NEAR(direction.y, d[1] / n, 1e-6f);
    EXPECT_NEAR(direction.z, d[2] / n, 1e-6f);
    EXPECT_EQ(rand(), next.values[6]) << "six draws";
  }
  EXPECT_TRUE(sawBranch[0] && sawBranch[1]);
}

TEST(EmitterTest, SphereOffsetsAreRadialAtTheRadius) {
  Replay next(8);
  SphereEmitter sphere;
  sphere.radius = 0.05f;
  Vector3 offset{0, 0, 0, 1}, direction{0, 0, 0, 1};
  sphere.emit(offset, direction);
  const float a = next.r(0) * 3.1415927f, b = next.r(1) * 6.2831855f;
  EXPECT_NEAR(direction.x, std::cos(a) * std::sin(b), 1e-6f);
  EXPECT_NEAR(direction.z, std::cos(b), 1e-6f);
  EXPECT_EQ(rand(), next.values[2]) << "two draws";
  for (int i = 0; i < 2000; ++i) {
    sphere.emit(offset, direction);
    EXPECT_NEAR(len(offset), 0.05f, 1e-7f);
    EXPECT_NEAR(len(direction), 1.0f, 1e-6f);
    EXPECT_NEAR(offset.x, direction.x * 0.05f, 1e-7f);
    EXPECT_NEAR(offset.y, direction.y * 0.05f, 1e-7f);
    EXPECT_NEAR(offset.z, direction.z * 0.05f, 1e-7f);
  }
}

TEST(EmitterTest, SpiralHeadingTurnsWithEveryEmit) {
  ClockDriver clock;
  SpiralEmitter spiral;
  spiral.angle = 0;
  spiral.phase = 0.5f;
  Replay next(3);
  clock.frame(0);  // frameDelta 0: every particle gets the same heading
  for (int i = 0; i < 5; ++i) {
    // The offset starts at 9 so that the zeros below prove emit overwrites it.
    Vector3 offset{9, 9, 9, 1}, direction{0, 0, 0, 1};
    spiral.emit(offset, direction);
    EXPECT_FLOAT_EQ(direction.x, std::sin(0.5f));
    EXPECT_EQ(direction.y, 0.0f);
    EXPECT_FLOAT_EQ(direction.z, std::cos(0.5f));
    EXPECT_EQ(offset.x, 0.0f);
    EXPECT_EQ(offset.y, 0.0f);
    EXPECT_EQ(offset.z, 0.0f);
  }
  EXPECT_EQ(rand(), next.values[0]) << "the spiral draws nothing";

  clock.frame(100);
  Vector3 offset{0, 0, 0, 1}, direction{0, 0, 0, 1};
  for (int i = 0; i < 3; ++i) spiral.emit(offset, direction);
  // The earlier frames had no delta, so the angle is still 0 here. Each emit adds 0.2 * 0.1 s =
  // 0.02.
  EXPECT_NEAR(spiral.angle, 3 * 0.02f, 1e-6f) << "0.2 rad per second of delta, per emit";
  // The third direction already uses 0.06, so the angle advances before the heading is computed.
  EXPECT_NEAR(direction.x, std::sin(0.06f + 0.5f), 1e-6f);
}

}  // namespace
