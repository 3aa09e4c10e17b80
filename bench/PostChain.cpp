// Cost of the post chain on llvmpipe: BloomNode::applyPostChain with the
// demo's post shaders against the very same chain, targets and state with
// one-fetch pass-through shaders in their place, in one run. The ratio of
// the two is the price of the look itself; the alternating run gives it with
// both chains measured side by side.
// Run from the build tree (the programs load from "data/shaders/"):
// ../scripts/with-xvfb ./bench_PostChain. Wall time: llvmpipe rasterises on
// its own threads, so the main thread's CPU time says little.
#include <GL/glew.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <vector>
#include <memory>

#include "bench/FrameBench.h"
#include "bench/TrivialPrograms.h"
#include "gpu/NoiseTexture.h"
#include "gpu/RenderTarget.h"
#include "gpu/ShaderLibrary.h"
#include "gpu/TextureTable.h"
#include "post/BloomNode.h"
#include "runtime/DemoClock.h"
#include "tests/support/GLTest.h"
#include "tests/support/Ortho.h"

namespace {

struct Stage {
  BloomNode* node = nullptr;
  unsigned passThrough = 0;

  Stage() {
    ensureGLContext();
    // The final pass reads the clock's time: a quiet moment, away from cuts.
    if (!gClock) gClock = new DemoClock();
    gClock->time = 5.0f;
    gTextures.registerTexture(NoiseTextureSlot, createNoiseTexture());
    node = new BloomNode();
    passThrough = trivial::passThroughProgram();
  }

  // A scene with bright and dark areas, so the bright pass and the final
  // pass take their real branches.
  void drawScene() {
    node->sceneTarget->bind();
    glDisable(GL_DEPTH_TEST);
    glUseProgram(0);
    pushOrtho();
    glBegin(GL_QUADS);
    for (int i = 0; i < 16; ++i) {
      float x = (i % 4) * 0.25f, y = (i / 4) * 0.25f, v = (i * 7 % 16) / 15.0f;
      glColor3f(v, v * 0.8f, 1 - v);
      glVertex2f(x, y);
      glVertex2f(x + 0.25f, y);
      glVertex2f(x + 0.25f, y + 0.25f);
      glVertex2f(x, y + 0.25f);
    }
    glEnd();
    popOrtho();
    glEnable(GL_DEPTH_TEST);
  }
};

Stage& stage() {
  static Stage s;
  return s;
}

void runChain(benchmark::State& state, bool demoShaders) {
  Stage& s = stage();
  std::unique_ptr<trivial::ProgramSwap> swap;
  if (!demoShaders) swap = std::make_unique<trivial::ProgramSwap>(s.passThrough, trivial::PostChainPrograms);
  for (auto _ : state) {
    s.drawScene();
    s.node->applyPostChain();
    glFinish();
  }
}

void BM_PostChainDemoShaders(benchmark::State& state) { runChain(state, true); }
void BM_PostChainPassThrough(benchmark::State& state) { runChain(state, false); }

// Both chains in turn, one each per iteration: on a shared machine the load
// drifts between two benchmarks run one after the other, not between two
// chains run a few milliseconds apart. The ratio of the medians is the
// figure to quote.
void BM_PostChainAlternating(benchmark::State& state) {
  Stage& s = stage();
  std::vector<double> times[2];
  for (auto _ : state) {
    for (int demo = 0; demo < 2; ++demo) {
      std::unique_ptr<trivial::ProgramSwap> swap;
      if (!demo) swap = std::make_unique<trivial::ProgramSwap>(s.passThrough, trivial::PostChainPrograms);
      s.drawScene();
      glFinish();
      const double begin = framebench::wallMs();
      s.node->applyPostChain();
      glFinish();
      times[demo].push_back(framebench::wallMs() - begin);
    }
  }
  const double pass = framebench::percentile(times[0], 0.5), demo = framebench::percentile(times[1], 0.5);
  state.counters["pass_through_ms"] = pass;
  state.counters["production_ms"] = demo;
  state.counters["ratio"] = demo / pass;
}

BENCHMARK(BM_PostChainPassThrough)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();
BENCHMARK(BM_PostChainDemoShaders)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();
BENCHMARK(BM_PostChainAlternating)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
