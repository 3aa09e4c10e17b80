// The studio's seeks as a maker meets them, on a private display, read back
// from the screen (x11grab, about a tenth of a second a grab, which bounds
// the resolution) and from what the sound device received (SDL's disk
// driver):
// - `afterglow --studio --from 170 --paused`: process start to the held frame
//   (the capture's still at 170 s at 60 fps, byte for byte);
// - Left from there: the key to the frame at 165 s;
// - a loop of 1 s (`--from 60 --in 60 --out 61 --loop`): jumps back to the
//   in mark in 10 s of wall time, counted as the in mark's music heard again.
// Three runs each, with the spread and the load.
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "audio/Sound.h"
#include "base/FrameGrid.h"
#include "tests/e2e/E2E.h"
#include "tests/support/Files.h"
#include "tests/support/Process.h"
#include "tests/support/TempDir.h"

namespace {

const int Runs = 3;

double now() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

double loadAverage() {
  double load[1] = {0};
  getloadavg(load, 1);
  return load[0];
}

Picture still(double t, const std::string& dir) {
  char at[32], name[64];
  snprintf(at, sizeof at, "%g", t);
  snprintf(name, sizeof name, "/still-%07.3f.png", t);
  capture({"--fps", "60", "--at", at, "--png", dir}, 300);
  return readPicture(dir + name);
}

// Seconds until the screen shows `want`, or -1 after two minutes.
double until(Child& demo, const PrivateDisplay& display, const std::string& png, const Picture& want, double start) {
  while (now() - start < 120) {
    Picture p = grabScreen(display, png);
    if (p.width == want.width && p.rgb == want.rgb) return now() - start;
    demo.keepReading(0.02);
  }
  return -1;
}

// How often the device got a tenth of a second of the music from `start`.
size_t timesHeard(const std::string& file, const Sound& music, int64_t start) {
  const std::string bytes = readFile(file);
  std::vector<int16_t> device(bytes.size() / 2);
  std::memcpy(device.data(), bytes.data(), device.size() * 2);
  const int16_t* pcm = music.samples.data();
  while (pcm[2 * start] == 0 && pcm[2 * start + 1] == 0) ++start;
  const size_t span = 2 * 4410;
  const int16_t* from = pcm + 2 * start;
  size_t times = 0;
  for (size_t at = 0; at + span <= device.size(); at += 2)
    if (device[at] == from[0] && std::memcmp(device.data() + at, from, span * 2) == 0) {
      ++times;
      at += span - 2;
    }
  return times;
}

void report(const char* what, std::vector<double> v, const char* unit) {
  std::sort(v.begin(), v.end());
  printf("%-48s %8.2f %s (%.2f to %.2f)\n", what, v[v.size() / 2], unit, v.front(), v.back());
}

}  // namespace

int main() {
  printf("load average %.1f\n", loadAverage());
  TempDir dir("benchstudio");
  const Picture at170 = still(170, dir.path()), at165 = still(165, dir.path());
  if (at170.width != 1024 || at165.width != 1024) {
    fprintf(stderr, "bench_StudioSeek: no capture stills\n");
    return 1;
  }
  std::string why;
  Sound* music = Sound::decode(BUILD_DIR "/data/music.mp3", &why);
  if (!music) {
    fprintf(stderr, "bench_StudioSeek: %s\n", why.c_str());
    return 1;
  }
  std::vector<double> held, left, jumps;
  for (int run = 0; run < Runs; ++run) {
    PrivateDisplay display;
    const std::string png = dir / "screen.png", audio = dir / "device.raw";
    const std::vector<std::string> env = {display.env(), "SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + audio,
                                          "SDL_DISKAUDIODELAY=20"};
    {
      const double start = now();
      Child demo({DEMO_EXE, "--studio", "--from", "170", "--paused"}, env, BUILD_DIR);
      held.push_back(until(demo, display, png, at170, start));
      const double pressed = now();
      runProcess({"/usr/bin/xdotool", "key", "Left"}, {display.env()});
      left.push_back(until(demo, display, png, at165, pressed));
      runProcess({"/usr/bin/xdotool", "key", "Escape"}, {display.env()});
      demo.finish(30);
    }
    {
      Child demo({DEMO_EXE, "--studio", "--from", "60", "--in", "60", "--out", "61", "--loop"}, env, BUILD_DIR);
      // The in mark's music as the seek's resume plays it.
      const std::vector<float> times = clockTimesOnGrid(60);
      const int64_t in = std::llround(static_cast<double>(times[nearestFrame(60, 60) + 1]) * MusicRate);
      // Counted from the first time it is heard, for 10 s.
      while (timesHeard(audio, *music, in) == 0) demo.keepReading(0.05);
      const size_t before = timesHeard(audio, *music, in);
      demo.keepReading(10.0);
      jumps.push_back(static_cast<double>(timesHeard(audio, *music, in) - before));
      runProcess({"/usr/bin/xdotool", "key", "Escape"}, {display.env()});
      demo.finish(30);
    }
  }
  report("--studio --from 170 --paused to the held frame", held, "s");
  report("Left from 170 s to the frame at 165 s", left, "s");
  report("1 s loop: jumps back in 10 s", jumps, "");
  printf("load average %.1f\n", loadAverage());
  delete music;
  return 0;
}
