// Capture throughput: frames written per second of wall time by demo-capture,
// to an H.264 video (what ./run makes) and to PNG files, over the first 10 s
// of the show at 30 fps. The start-up is timed on its own (a capture of one
// frame) and taken off, so the figure is the steady rate of render, read-back
// and encoding together.
// Run from the build tree: LP_NUM_THREADS=2 scripts/with-xvfb build-test/bench_CaptureThroughput
#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/Process.h"

namespace {

const char* const Capture = BUILD_DIR "/demo-capture";
const double Seconds = 10.0;
const double Fps = 30.0;

double monotonicSeconds() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec + ts.tv_nsec * 1e-9;
}

double timedCapture(const std::vector<std::string>& options) {
  std::vector<std::string> argv = {Capture, "--quiet", "--fps", "30"};
  argv.insert(argv.end(), options.begin(), options.end());
  const double begin = monotonicSeconds();
  ProcessResult r = runProcess(argv, {}, BUILD_DIR, 3600);
  if (!r.exited || r.exitCode != 0) fprintf(stderr, "capture failed:\n%s\n", r.err.c_str());
  return monotonicSeconds() - begin;
}

void BM_CaptureThroughput(benchmark::State& state) {
  const std::string dir = "/tmp/bench-capture-" + std::to_string(getpid());
  std::filesystem::create_directories(dir);
  double startUp = 0, video = 0, png = 0;
  for (auto _ : state) {
    startUp = timedCapture({"--to", "0.01", "--png", dir + "/one"});
    video = timedCapture({"--to", "10", "--video", dir + "/show.mp4"});
    png = timedCapture({"--to", "10", "--png", dir + "/frames"});
  }
  std::filesystem::remove_all(dir);
  const double frames = Seconds * Fps;
  const char* threads = getenv("LP_NUM_THREADS");
  printf("\nCapture throughput, LP_NUM_THREADS=%s, %g frames at %g fps after a %.1f s start-up:\n"
         "  H.264 video: %.1f frames/s (%.1f s)\n  PNG files:   %.1f frames/s (%.1f s)\n\n",
         threads ? threads : "default", frames, Fps, startUp, frames / (video - startUp), video, frames / (png - startUp),
         png);
  state.counters["video_fps"] = frames / (video - startUp);
  state.counters["png_fps"] = frames / (png - startUp);
}
BENCHMARK(BM_CaptureThroughput)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
