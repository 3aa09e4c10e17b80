// Start-up time: from the start of the process to the end of the first demo
// frame (window, shaders, images, noise volume, scenes and the loading bar's
// closing sweep), and the sweep alone: about a thousand loading-bar frames,
// each one swap, so on a display that waits for the vertical blank the sweep
// alone takes many seconds.
// The sweep is timed inside the real start-up: the loading bar's observer
// timestamps every frame the start-up script draws, before and after it.
// Run from the benchmark build (bench/README.md): cd build-bench &&
// LP_NUM_THREADS=2 ../scripts/with-xvfb ./bench_Startup
#include <GL/glew.h>
#include <SDL/SDL.h>
#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "runtime/Entry.h"
#include "runtime/LoadingBar.h"
#include "runtime/MainLoop.h"

namespace {

struct BarFrame {
  float fraction;
  double begin, end;
};
std::vector<BarFrame> gBarFrames;

double monotonicSeconds() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec + ts.tv_nsec * 1e-9;
}

// Seconds since this process started, from the kernel's start time (in clock
// ticks since boot) and the boot-time clock, which count from the same zero.
double secondsSinceProcessStart() {
  std::ifstream stat("/proc/self/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  std::istringstream fields(text.substr(text.rfind(')') + 2));
  std::string field;
  for (int i = 3; i <= 22; ++i) fields >> field;  // field 22: starttime
  const double started = std::stod(field) / sysconf(_SC_CLK_TCK);
  timespec ts;
  clock_gettime(CLOCK_BOOTTIME, &ts);
  return ts.tv_sec + ts.tv_nsec * 1e-9 - started;
}

void timeBarFrame(float fraction, bool swapped) {
  if (!swapped) {
    gBarFrames.push_back({fraction, monotonicSeconds(), 0.0});
    return;
  }
  gBarFrames.back().end = monotonicSeconds();
}

void BM_StartUpToFirstFrame(benchmark::State& state) {
  gLoadingBarObserver = timeBarFrame;
  for (auto _ : state) {
    ProductionStart silent;
    silent.playMusic = false;
    startProduction(silent);
    runFrameWithoutSwap();
    SDL_GL_SwapBuffers();
    glFinish();
  }
  const double toFirstFrame = secondsSinceProcessStart();

  // The sweep starts at the script's last 0.9 and ends with its 1.0.
  size_t first = 0;
  for (size_t i = 0; i < gBarFrames.size(); ++i)
    if (gBarFrames[i].fraction == 0.9f) first = i;
  const int frames = static_cast<int>(gBarFrames.size() - first) - 1;
  const double sweep = gBarFrames.empty() ? 0.0 : gBarFrames.back().end - gBarFrames[first].begin;
  const char* threads = getenv("LP_NUM_THREADS");
  printf("\nStart-up, LP_NUM_THREADS=%s: %.2f s from process start to the end of the first frame, of which the\n"
         "loading-bar sweep (%d frames) takes %.2f s (%.2f ms a frame); %.2f s without the sweep\n\n",
         threads ? threads : "default", toFirstFrame, frames + 1, sweep, sweep * 1e3 / (frames + 1),
         toFirstFrame - sweep);
  state.counters["to_first_frame_s"] = toFirstFrame;
  state.counters["sweep_s"] = sweep;
}
BENCHMARK(BM_StartUpToFirstFrame)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
