// Start-up cost of the noise volume: the whole createNoiseTexture (about a
// million noise evaluations plus the 4 MiB upload) and the CPU part alone.
// Run under scripts/with-xvfb: it needs a GL context.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "gpu/NoiseTexture.h"
#include "tests/support/GLTest.h"

static void BM_CreateNoiseTexture(benchmark::State& state) {
  ensureGLContext();
  for (auto _ : state) {
    srand(1337);
    GLuint name = createNoiseTexture();
    glFinish();
    glDeleteTextures(1, &name);
  }
}
BENCHMARK(BM_CreateNoiseTexture)->Unit(benchmark::kMillisecond);

static void BM_ComputeNoiseTexels(benchmark::State& state) {
  std::vector<unsigned char> texels(64 * 64 * 64 * 4);
  for (auto _ : state) {
    srand(1337);
    computeNoiseTexels(texels.data());
    benchmark::DoNotOptimize(texels.data());
  }
}
BENCHMARK(BM_ComputeNoiseTexels)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
