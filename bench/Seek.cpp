// The seek's costs inside one process started as the capture starts (no
// music, no warm-up, its own framebuffer, the virtual clock at 60 fps):
// - a state-only frame (advanceFrameStateOnly) over the show's first 170 s,
//   against the replay it replaced, every GL call under
//   GL_RASTERIZER_DISCARD, over the same frames after a rewind;
// - a rewind in place (rewindShow), and the resident memory after the first
//   and after the hundredth;
// then `afterglow-capture --fps 60 --at 170` as a process, start to end.
// Three runs each; wall and CPU time (all threads), with the spread.
#include <GL/glew.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "gpu/RenderTarget.h"
#include "runtime/Demo.h"
#include "runtime/DemoClock.h"
#include "runtime/Entry.h"
#include "base/FrameGrid.h"
#include "runtime/LoadingBar.h"
#include "runtime/MainLoop.h"
#include "runtime/Show.h"
#include "runtime/Window.h"
#include "tests/support/Process.h"

namespace {

const double Fps = 60.0;
const long Frames = 10200;  // frame 0 drawn, then to 170 s
const int Runs = 3;

double now(clockid_t clock) {
  timespec t;
  clock_gettime(clock, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

struct Times {
  double wall = 0, cpu = 0;
};

template <class F>
Times timed(F f) {
  const double w = now(CLOCK_MONOTONIC), c = now(CLOCK_PROCESS_CPUTIME_ID);
  f();
  return {now(CLOCK_MONOTONIC) - w, now(CLOCK_PROCESS_CPUTIME_ID) - c};
}

void restart() {
  rewindShow();
  setVirtualFps(Fps);
  runFrameWithoutSwap();
}

void report(const char* what, const std::vector<Times>& runs, double per, const char* unit) {
  std::vector<double> wall, cpu;
  for (const Times& t : runs) {
    wall.push_back(t.wall / per);
    cpu.push_back(t.cpu / per);
  }
  std::sort(wall.begin(), wall.end());
  std::sort(cpu.begin(), cpu.end());
  printf("%-44s wall %9.4f %s (%.4f to %.4f)   cpu %9.4f %s (%.4f to %.4f)\n", what, wall[wall.size() / 2], unit,
         wall.front(), wall.back(), cpu[cpu.size() / 2], unit, cpu.front(), cpu.back());
}

long residentKb() {
  FILE* f = fopen("/proc/self/status", "r");
  char line[256];
  long kb = -1;
  while (f && fgets(line, sizeof line, f))
    if (strncmp(line, "VmRSS:", 6) == 0) kb = strtol(line + 6, nullptr, 10);
  if (f) fclose(f);
  return kb;
}

double loadAverage() {
  double load[1] = {0};
  getloadavg(load, 1);
  return load[0];
}

}  // namespace

int main() {
  printf("load average %.1f, LP_NUM_THREADS=%s\n", loadAverage(), getenv("LP_NUM_THREADS") ? getenv("LP_NUM_THREADS") : "(default)");
  setLoadingBarHidden(true);
  ProductionStart start;
  start.playMusic = false;
  start.warmUp = false;
  startProduction(start);
  useOffscreenWindowFramebuffer(WindowWidth, WindowHeight);
  setVirtualFps(Fps);
  gClock->ticks = virtualTicks;
  runFrameWithoutSwap();

  std::vector<Times> stateOnly, discard, rewinds;
  for (int run = 0; run < Runs; ++run) {
    stateOnly.push_back(timed([] {
      for (long n = 1; n < Frames; ++n) advanceFrameStateOnly();
      endStateOnlyFrames();
    }));
    restart();
    discard.push_back(timed([] {
      for (long n = 1; n < Frames; ++n) {
        glEnable(GL_RASTERIZER_DISCARD);
        runFrameWithoutSwap();
        glDisable(GL_RASTERIZER_DISCARD);
      }
      glFinish();
    }));
    rewinds.push_back(timed([] { rewindShow(); }));
    setVirtualFps(Fps);
    runFrameWithoutSwap();
  }
  report("state-only frame, 0 to 170 s", stateOnly, (Frames - 1) * 1e-3, "ms");
  report("rasterizer-discard frame, 0 to 170 s", discard, (Frames - 1) * 1e-3, "ms");
  report("rewind (free, rebuild, prime)", rewinds, 1e-3, "ms");

  // Memory: after one rewind and a seek, and after a hundred more of each.
  restart();
  for (long n = 1; n < 600; ++n) advanceFrameStateOnly();
  const long first = residentKb();
  for (int k = 0; k < 100; ++k) {
    restart();
    for (long n = 1; n < 600; ++n) advanceFrameStateOnly();
  }
  printf("resident memory after 1 rewind %ld kB, after 101 %ld kB (%+ld kB)\n", first, residentKb(),
         residentKb() - first);

  std::vector<Times> at;
  for (int run = 0; run < Runs; ++run) {
    char dir[] = "/tmp/bench-seek-XXXXXX";
    if (!mkdtemp(dir)) return 1;
    at.push_back(timed([&] {
      // On a display of its own: beside this process's full-screen window
      // SDL 1.2 would wait for ever for its own.
      ProcessResult r = runProcess({SOURCE_DIR "/scripts/with-xvfb", BUILD_DIR "/afterglow-capture", "--fps", "60", "--at", "170", "--png", dir, "--quiet",
                                    "--jobs", "1"},
                                   {}, BUILD_DIR, 600);
      if (r.exitCode != 0) fprintf(stderr, "%s", r.err.c_str());
    }));
    runProcess({"/bin/rm", "-rf", dir});
  }
  // The child's CPU is not this process's: wall only means something here.
  report("afterglow-capture --fps 60 --at 170 (wall)", at, 1e-3, "ms");
  printf("load average %.1f\n", loadAverage());
  return 0;
}
