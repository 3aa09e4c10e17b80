// Capture throughput: frames written per second of wall time by afterglow-capture
// in one process (--jobs 1) and with the default jobs side by side, to an
// H.264 video (what ./run makes) and to PNG files, over 10 s of the show from
// 100 s at 30 fps (each job seeks to its segment first, as in real use); and
// the seek alone, in demo seconds advanced per wall second. The start-up is
// timed on its own (a capture of one frame) and taken off.
// Run from the benchmark build (bench/README.md): cd build-bench &&
// ../scripts/with-xvfb ./bench_CaptureThroughput
// (LP_NUM_THREADS, if set, is the threads shared out among the jobs).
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

const char* const Capture = BUILD_DIR "/afterglow-capture";
const double From = 100.0;
const double Seconds = 10.0;
const double Fps = 30.0;
const double SeekTo = 150.0;

double monotonicSeconds() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec + ts.tv_nsec * 1e-9;
}

// The constants as the tool's options spell them: 100, not 100.000000.
std::string arg(double v) {
  char text[32];
  snprintf(text, sizeof text, "%g", v);
  return text;
}

double timedCapture(const std::vector<std::string>& options) {
  std::vector<std::string> argv = {Capture, "--quiet", "--fps", arg(Fps)};
  argv.insert(argv.end(), options.begin(), options.end());
  const double begin = monotonicSeconds();
  ProcessResult r = runProcess(argv, {}, BUILD_DIR, 3600);
  if (!r.exited || r.exitCode != 0) fprintf(stderr, "capture failed:\n%s\n", r.err.c_str());
  return monotonicSeconds() - begin;
}

void BM_CaptureThroughput(benchmark::State& state) {
  const std::string dir = "/tmp/bench-capture-" + std::to_string(getpid());
  std::filesystem::create_directories(dir);
  const std::vector<std::string> span = {"--from", arg(From), "--to", arg(From + Seconds)};
  double startUp = 0, seek = 0, video[2] = {0, 0}, png[2] = {0, 0};
  const char* jobs[2] = {"1", nullptr};  // nullptr: the tool's default
  for (auto _ : state) {
    startUp = timedCapture({"--to", "0.01", "--png", dir + "/one", "--jobs", "1"});
    seek = timedCapture({"--at", arg(SeekTo), "--png", dir + "/still", "--jobs", "1"});
    for (int j = 0; j < 2; ++j) {
      std::vector<std::string> v = span, p = span;
      v.insert(v.end(), {"--video", dir + "/show" + std::to_string(j) + ".mp4"});
      p.insert(p.end(), {"--png", dir + "/frames" + std::to_string(j)});
      if (jobs[j]) {
        v.insert(v.end(), {"--jobs", jobs[j]});
        p.insert(p.end(), {"--jobs", jobs[j]});
      }
      video[j] = timedCapture(v);
      png[j] = timedCapture(p);
    }
  }
  std::filesystem::remove_all(dir);
  const double frames = Seconds * Fps;
  const char* threads = getenv("LP_NUM_THREADS");
  printf("\nCapture throughput, LP_NUM_THREADS=%s, %ld cores, %g frames from %g s at %g fps, start-up %.1f s:\n",
         threads ? threads : "default", sysconf(_SC_NPROCESSORS_ONLN), frames, From, Fps, startUp);
  printf("  seek to %g s: %.0f demo s per wall s (%.1f s after start-up)\n", SeekTo, SeekTo / (seek - startUp),
         seek - startUp);
  for (int j = 0; j < 2; ++j)
    printf("  --jobs %-7s H.264 %5.1f frames/s (%.1f s)   PNG %5.1f frames/s (%.1f s)\n", jobs[j] ? jobs[j] : "default",
           frames / (video[j] - startUp), video[j], frames / (png[j] - startUp), png[j]);
  printf("  default over one job: H.264 %.2fx, PNG %.2fx\n\n", (video[0] - startUp) / (video[1] - startUp),
         (png[0] - startUp) / (png[1] - startUp));
  state.counters["seek_demo_s_per_s"] = SeekTo / (seek - startUp);
  state.counters["video_fps_jobs1"] = frames / (video[0] - startUp);
  state.counters["video_fps_default"] = frames / (video[1] - startUp);
  state.counters["png_fps_jobs1"] = frames / (png[0] - startUp);
  state.counters["png_fps_default"] = frames / (png[1] - startUp);
}
BENCHMARK(BM_CaptureThroughput)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
