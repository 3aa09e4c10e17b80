// Frame time of the whole production, section by section of the timeline
// (the camera in charge and its scenes), on whatever GL the display gives
// (llvmpipe under Xvfb here), and in the same run the post chain alone, so
// the ratio says how much of a frame the look costs.
// The clock runs on the capture's virtual ticks at BENCH_FPS frames per demo
// second (default 5), so every run renders the same frames; each frame is
// timed on the wall clock from update to swap, with glFinish before the stop.
// Run from the build tree: LP_NUM_THREADS=2 scripts/with-xvfb build-test/bench_Timeline
#include <GL/glew.h>
#include <SDL/SDL.h>
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "gpu/RenderTarget.h"
#include "post/BloomNode.h"
#include "runtime/Demo.h"
#include "runtime/DemoClock.h"
#include "runtime/Entry.h"
#include "runtime/MainLoop.h"
#include "tools/capture/VirtualTicks.h"

namespace {

struct Section {
  double start;
  const char* what;
};

// The timeline's sections: where the camera in charge changes.
const Section Sections[] = {
    {0.0, "space, motes, nebulae (camera A)"},  {22.15, "title, streaks, beam rig (B)"},
    {31.12, "corridor and houses (C)"},         {51.07, "pulsing spheres (D)"},
    {81.07, "terrain and beams (E)"},           {110.77, "checker planes, streams, cubes (F)"},
    {140.0, "terrain again (E)"},               {144.1, "spheres again (D)"},
    {147.8, "space (E)"},                       {151.9, "sky and space alternating (E)"},
    {155.2, "smoke spiral, snow, fade (D)"},
};
const int SectionCount = sizeof Sections / sizeof Sections[0];

double wallMs() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec * 1e3 + ts.tv_nsec * 1e-6;
}

double percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  return v[static_cast<size_t>(p * (v.size() - 1) + 0.5)];
}

void BM_Timeline(benchmark::State& state) {
  const char* fpsText = getenv("BENCH_FPS");
  const double fps = fpsText ? atof(fpsText) : 5.0;
  setVirtualFps(fps);
  startProduction(false);
  gClock->ticks = virtualTicks;

  std::vector<double> perSection[SectionCount];
  std::vector<double> all, post;
  for (auto _ : state) {
    // The show ends the process inside the frame that passes 180 s; stop short.
    for (uint64_t n = 0; virtualTicksAt(n) < 179500; ++n) {
      const double t = gClock->time;
      const double begin = wallMs();
      runFrameWithoutSwap();
      SDL_GL_SwapBuffers();
      glFinish();
      const double ms = wallMs() - begin;
      int s = SectionCount - 1;
      while (s > 0 && t < Sections[s].start) --s;
      perSection[s].push_back(ms);
      all.push_back(ms);
      // Every fifth frame, the post chain alone once more on this frame's
      // pictures, under the same load: the scene target bound as the colour
      // pass leaves it, then the eight passes. The next frame clears it all.
      if (n % 5 == 4) {
        const double chainBegin = wallMs();
        gDemo->postStage->sceneTarget->bind();
        gDemo->postStage->applyPostChain();
        glFinish();
        post.push_back(wallMs() - chainBegin);
      }
    }
  }

  const char* threads = getenv("LP_NUM_THREADS");
  printf("\nFrame time by section, %g frames per demo second, LP_NUM_THREADS=%s\n", fps, threads ? threads : "default");
  printf("%-8s %-40s %6s %9s %9s\n", "from (s)", "section", "frames", "median ms", "p90 ms");
  for (int s = 0; s < SectionCount; ++s) {
    printf("%-8.2f %-40s %6zu %9.1f %9.1f\n", Sections[s].start, Sections[s].what, perSection[s].size(),
           percentile(perSection[s], 0.5), percentile(perSection[s], 0.9));
    char name[32];
    snprintf(name, sizeof name, "s%02d_median_ms", s + 1);
    state.counters[name] = percentile(perSection[s], 0.5);
  }
  const double frame = percentile(all, 0.5), chain = percentile(post, 0.5);
  printf("whole show: median %.1f ms, p90 %.1f ms, worst %.1f ms; post chain alone: median %.1f ms; ratio %.2f\n\n",
         frame, percentile(all, 0.9), percentile(all, 1.0), chain, frame / chain);
  state.counters["frame_median_ms"] = frame;
  state.counters["post_chain_median_ms"] = chain;
  state.counters["frame_to_post_ratio"] = frame / chain;
}
BENCHMARK(BM_Timeline)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
