// Cost per node of the scene graph's update and render traversals over a graph
// of about four thousand nodes using every transformation kind, with the
// allocations made inside the timed loop reported as a counter (expected 0).
// Run under scripts/with-xvfb: the render pass needs a GL context (llvmpipe
// here, so the figures include Mesa's matrix-stack work).
#include <benchmark/benchmark.h>

#include "tests/scene/ManyNodes.h"
#include "tests/support/ClockDriver.h"
#include "tests/support/CountingAllocator.h"
#include "tests/support/GLTest.h"

namespace {

ManyNodes& graph() {
  static ManyNodes g = buildManyNodes(64, 63);
  return g;
}

// Counting stays on to the end of the run: report() takes differences.
long startCounting() {
  gCountAllocations = true;
  return gAllocations;
}

void report(benchmark::State& state, long allocationsBefore) {
  // Read before the counters map allocates its entries.
  long made = gAllocations - allocationsBefore;
  state.counters["nodes"] = graph().nodeCount;
  state.counters["ns/node"] = benchmark::Counter(
      double(state.iterations()) * graph().nodeCount, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["allocs"] = double(made);
}

// One update of the whole graph; the guard is cleared outside the timing, as
// the render pass's end() would.
void BM_Update(benchmark::State& state) {
  ClockDriver driver;
  driver.frame(16);
  SceneNode* root = graph().root;
  long before = startCounting();
  for (auto _ : state) {
    root->update();
    state.PauseTiming();
    root->resetUpdate();
    state.ResumeTiming();
  }
  report(state, before);
}
BENCHMARK(BM_Update)->Unit(benchmark::kMicrosecond);

// One render pass: begin, draw, renderChildren, end on every node.
void BM_RenderPass(benchmark::State& state) {
  ensureGLContext();
  SceneNode* root = graph().root;
  long before = startCounting();
  for (auto _ : state) {
    root->begin();
    root->draw();
    root->renderChildren();
    root->end();
  }
  glFinish();
  report(state, before);
}
BENCHMARK(BM_RenderPass)->Unit(benchmark::kMicrosecond);

// The production's frame: update, then the depth pre-pass and the colour pass.
void BM_Frame(benchmark::State& state) {
  ensureGLContext();
  ClockDriver driver;
  SceneNode* root = graph().root;
  long before = startCounting();
  for (auto _ : state) {
    driver.frame(16);
    // The clock ends the process past 180 s; keep demo time inside the show.
    if (driver.clock.time > 170.0f) driver.clock.time = 0.0f;
    root->update();
    for (int pass = 0; pass < 2; ++pass) {
      root->begin();
      root->draw();
      root->renderChildren();
      root->end();
    }
  }
  report(state, before);
}
BENCHMARK(BM_Frame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
