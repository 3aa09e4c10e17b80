// The noise volume: the bytes read back from the GL texture, the draws it
// takes from rand(), its period and its seamless wrap.
#include "gpu/NoiseTexture.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "tests/support/GLTest.h"

namespace {

const int N = 64;

class NoiseTextureTest : public GLTest {
 protected:
  static void SetUpTestSuite() {
    ensureGLContext();
    srand(1337);
    name = createNoiseTexture();
    nextDraw = rand();
    activeAfter = glInteger(GL_ACTIVE_TEXTURE);
    bound3D = glInteger(GL_TEXTURE_BINDING_3D);
    texels.resize(static_cast<size_t>(N) * N * N * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glGetTexImage(GL_TEXTURE_3D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    glBindTexture(GL_TEXTURE_3D, 0);
    glActiveTexture(GL_TEXTURE0);
  }
  static int at(int x, int y, int z, int c) {
    return texels[((static_cast<size_t>(z) * N + y) * N + x) * 4 + c];
  }
  static unsigned name;
  static int nextDraw, activeAfter, bound3D;
  static std::vector<uint8_t> texels;
};
unsigned NoiseTextureTest::name = 0;
int NoiseTextureTest::nextDraw = 0;
int NoiseTextureTest::activeAfter = 0;
int NoiseTextureTest::bound3D = 0;
std::vector<uint8_t> NoiseTextureTest::texels;

TEST_F(NoiseTextureTest, IsA64CubedRepeatingLinearVolumeLeftOnUnit6) {
  EXPECT_NE(name, 0u);
  EXPECT_EQ(activeAfter, static_cast<GLint>(GL_TEXTURE6));
  EXPECT_EQ(bound3D, static_cast<GLint>(name));
  glBindTexture(GL_TEXTURE_3D, name);
  GLint w = 0, h = 0, d = 0, wrapR = 0, minFilter = 0;
  glGetTexLevelParameteriv(GL_TEXTURE_3D, 0, GL_TEXTURE_WIDTH, &w);
  glGetTexLevelParameteriv(GL_TEXTURE_3D, 0, GL_TEXTURE_HEIGHT, &h);
  glGetTexLevelParameteriv(GL_TEXTURE_3D, 0, GL_TEXTURE_DEPTH, &d);
  glGetTexParameteriv(GL_TEXTURE_3D, GL_TEXTURE_WRAP_R, &wrapR);
  glGetTexParameteriv(GL_TEXTURE_3D, GL_TEXTURE_MIN_FILTER, &minFilter);
  glBindTexture(GL_TEXTURE_3D, 0);
  EXPECT_EQ(w, N);
  EXPECT_EQ(h, N);
  EXPECT_EQ(d, N);
  EXPECT_EQ(wrapR, GL_REPEAT);
  EXPECT_EQ(minFilter, GL_LINEAR);
}

TEST_F(NoiseTextureTest, OriginTexelSitsOnTheLattice) {
  EXPECT_EQ(at(0, 0, 0, 0), 64);
  EXPECT_EQ(at(0, 0, 0, 1), 32);
  EXPECT_EQ(at(0, 0, 0, 2), 16);
  EXPECT_EQ(at(0, 0, 0, 3), 8);
}

TEST_F(NoiseTextureTest, ChannelsStayInTheirRangesAndUseThem) {
  const int top[4] = {128, 64, 32, 16};
  for (int c = 0; c < 4; ++c) {
    int lo = 255, hi = 0;
    for (size_t i = c; i < texels.size(); i += 4) {
      lo = std::min<int>(lo, texels[i]);
      hi = std::max<int>(hi, texels[i]);
    }
    EXPECT_GE(lo, 0) << "channel " << c;
    EXPECT_LE(hi, top[c]) << "channel " << c;
    // Real noise spreads well around its centre, not a flat volume.
    EXPECT_LT(lo, top[c] / 2 - top[c] / 8) << "channel " << c;
    EXPECT_GT(hi, top[c] / 2 + top[c] / 8) << "channel " << c;
  }
}

TEST_F(NoiseTextureTest, WrapsWithoutASeamOnEveryAxis) {
  // For the eye: slice z = 0 tiled 2 x 2, one channel per quadrant of a
  // 4 x 1 strip, each stretched to full grey range.
  std::vector<uint8_t> strip(static_cast<size_t>(4 * 2 * N) * 2 * N * 3);
  const int top[4] = {128, 64, 32, 16};
  for (int c = 0; c < 4; ++c)
    for (int y = 0; y < 2 * N; ++y)
      for (int x = 0; x < 2 * N; ++x) {
        uint8_t v = static_cast<uint8_t>(std::min(255, at(x % N, y % N, 0, c) * 255 / top[c]));
        size_t i = (static_cast<size_t>(y) * 8 * N + c * 2 * N + x) * 3;
        strip[i] = strip[i + 1] = strip[i + 2] = v;
      }
  writePng("noise_slice_tiled.png", 8 * N, 2 * N, strip);
  // The step from texel 63 to texel 0 is no larger than the largest step
  // between neighbours inside the volume, per channel and axis.
  for (int c = 0; c < 4; ++c)
    for (int axis = 0; axis < 3; ++axis) {
      int inside = 0, across = 0;
      for (int a = 0; a < N; ++a)
        for (int b = 0; b < N; ++b)
          for (int k = 0; k < N; ++k) {
            int p[3] = {a, b, k}, q[3] = {a, b, k};
            q[axis] = (k + 1) % N;
            p[axis] = k;
            int step = std::abs(at(p[0], p[1], p[2], c) - at(q[0], q[1], q[2], c));
            if (k == N - 1)
              across = std::max(across, step);
            else
              inside = std::max(inside, step);
          }
      EXPECT_LE(across, inside) << "channel " << c << " axis " << axis;
      EXPECT_GT(across, 0) << "channel " << c << " axis " << axis;
    }
}

TEST_F(NoiseTextureTest, ChecksumAfterTheProductionSeed) {
  // FNV-1a of the whole volume after srand(1337): any change in the draw
  // order, the tables or the byte conversion changes it.
  uint64_t h = 1469598103934665603ull;
  for (uint8_t b : texels) h = (h ^ b) * 1099511628211ull;
  EXPECT_EQ(h, 2903491081682353934ull);
}

TEST_F(NoiseTextureTest, TakesExactly416DrawsFromRand) {
  // 27 + 55 + 111 + 223: six per entry and B - 1 for the shuffle, per octave.
  srand(1337);
  for (int i = 0; i < 416; ++i) rand();
  EXPECT_EQ(nextDraw, rand());
}

TEST(GradientNoise, IsPeriodicInTheLatticeSizeAndZeroOnLatticePoints) {
  srand(7);
  setNoiseFrequency(8);
  for (int i = 0; i < 200; ++i) {
    double p[3] = {rand() % 1000 / 37.0, rand() % 1000 / 53.0, rand() % 1000 / 71.0};
    double v = gradientNoise(p);
    EXPECT_LE(std::fabs(v), 1.5);
    for (int axis = 0; axis < 3; ++axis) {
      double q[3] = {p[0], p[1], p[2]};
      q[axis] += 8.0;
      EXPECT_NEAR(gradientNoise(q), v, 1e-9) << "axis " << axis;
    }
    double lattice[3] = {double(i % 8), double(i / 8 % 8), -double(i % 5)};
    EXPECT_EQ(gradientNoise(lattice), 0.0);
  }
}

TEST(GradientNoise, AllZeroGradientDrawStaysFinite) {
  // r() is 0 when rand() % 8 == 4 at B = 4: find a seed that draws three of
  // them for one gradient, and check that the volume stays finite there.
  for (unsigned seed = 1; seed < 200000; ++seed) {
    srand(seed);
    setNoiseFrequency(4);
    buildNoiseTables();
    for (int i = 0; i < 4; ++i) {
      const double* g = gradients3[i];
      if (g[0] != 0.0 || g[1] != 0.0 || g[2] != 0.0) continue;
      for (int k = 0; k < 64; ++k) {
        double p[3] = {k * 0.1, k * 0.07, k * 0.05};
        EXPECT_TRUE(std::isfinite(gradientNoise(p))) << "seed " << seed;
      }
      return;
    }
  }
  FAIL() << "no seed drew an all-zero gradient";
}

}  // namespace
