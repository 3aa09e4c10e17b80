// Particle cost per frame: the update of a 1,000-particle stream and the
// immediate-mode draw of 1,000 camera-facing quads (llvmpipe, so the draw
// figure includes software rasterisation; glFinish closes every iteration).
// Also counts heap allocations inside the timed loops: there must be none.
// Run from the benchmark build (bench/README.md): cd build-bench &&
// ../scripts/with-xvfb ./bench_particles
#include <benchmark/benchmark.h>

#include <GL/glew.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "gpu/ShaderLibrary.h"
#include "particles/ParticleEmitter.h"
#include "particles/ParticleSystem.h"
#include "tests/support/SettableTransformation.h"
#include "tests/support/GLTest.h"
#include "tests/support/ClockDriver.h"

namespace {
std::atomic<long> allocations{0};
}

// The replacement pair allocates with malloc and frees with free; GCC cannot
// see that both halves are replaced and warns about the pairing.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

ParticleSettings streamSettings() {
  ParticleSettings s;
  s.count = 1000;
  s.bounce = true;
  s.fade = true;
  s.fadeInTime = 0.3f;
  s.fadeOutTime = 0.5f;
  return s;
}

void BM_StreamUpdate(benchmark::State& state) {
  ClockDriver clock;
  srand(1337);
  BoxEmitter box;
  box.mode = 1;
  box.width = 20;
  box.height = 5;
  box.depth = 20;
  SettableTransformation place(0, 5, 0);
  ParticleSystem ps(streamSettings(), 1, 1, &box, &place);
  const long before = allocations.load();
  for (auto _ : state) {
    // Millions of frames would carry demo time past 180 s, where the clock
    // ends the process: keep it at the start of the show.
    clock.clock.time = 0.0f;
    clock.frame(16);
    ps.update();
    ps.updated = false;
    benchmark::DoNotOptimize(ps.particles[0].position);
  }
  state.counters["allocs/iter"] =
      benchmark::Counter(static_cast<double>(allocations.load() - before) / static_cast<double>(state.iterations()));
  state.counters["ns/particle"] = benchmark::Counter(
      1000.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_StreamUpdate);

// 1,000 visible particles (static, so none hides in its second half-life).
// finish = true closes every iteration with glFinish, so the figure includes
// llvmpipe's rasterisation; false times only the issuing of the calls.
void drawLoop(benchmark::State& state, bool finish) {
  ensureGLContext();
  ClockDriver clock;
  srand(1337);
  BoxEmitter box;
  box.mode = 0;
  box.width = box.height = box.depth = 20;
  SettableTransformation place(0, 0, -40);
  ParticleSystem ps(streamSettings(), 1, 1, &box, &place);
  const long before = allocations.load();
  for (auto _ : state) {
    ps.begin();
    ps.draw();
    ps.end();
    if (finish) {
      glFinish();
    } else {
      state.PauseTiming();
      glFinish();
      state.ResumeTiming();
    }
  }
  state.counters["allocs/iter"] =
      benchmark::Counter(static_cast<double>(allocations.load() - before) / static_cast<double>(state.iterations()));
}
void BM_DrawAndRasterise(benchmark::State& state) { drawLoop(state, true); }
void BM_DrawIssueOnly(benchmark::State& state) { drawLoop(state, false); }
BENCHMARK(BM_DrawAndRasterise)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawIssueOnly)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
