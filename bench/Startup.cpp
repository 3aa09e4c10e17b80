// Start-up time: from the start of the process to the end of the first demo
// frame (window, shaders, images, noise volume, scenes and the loading bar's
// closing sweep), and the sweep alone, timed once more after start-up: about
// a thousand loading-bar frames, each one swap, so on a display that waits
// for the vertical blank the sweep alone takes many seconds.
// Run from the build tree: LP_NUM_THREADS=2 scripts/with-xvfb build-test/bench_Startup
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

#include "runtime/Entry.h"
#include "runtime/LoadingBar.h"
#include "runtime/MainLoop.h"

namespace {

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

void BM_StartUpToFirstFrame(benchmark::State& state) {
  for (auto _ : state) {
    startProduction(false);
    runFrameWithoutSwap();
    SDL_GL_SwapBuffers();
    glFinish();
  }
  const double toFirstFrame = secondsSinceProcessStart();

  // Back to the state the script's sweep runs in: no program, the scissor on
  // over the whole window, no 3D texture (the post chain left all three).
  glUseProgram(0);
  glScissor(0, 0, 1024, 768);
  glActiveTexture(GL_TEXTURE2);
  glDisable(GL_TEXTURE_3D);
  glActiveTexture(GL_TEXTURE0);
  const double begin = monotonicSeconds();
  int frames = 0;
  for (float f = 0.9f; f < 1.0f; f += 0.0001f, ++frames) drawLoadingBar(f);
  drawLoadingBar(1.0f);
  glFinish();
  const double sweep = monotonicSeconds() - begin;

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
