// Music generator: renders the demo's soundtrack from the arrangement and
// writes it as MP3. Usage: musicgen OUTPUT.mp3. Same bytes on every run.
#include <chrono>
#include <cstdio>
#include <string>

#include "tools/music/Arrangement.h"
#include "tools/music/Mixer.h"
#include "tools/music/Mp3Writer.h"

// Runs check, render and encode in that order, with the whole track held in memory between the
// last two. Exit status is 2 for a wrong argument count, 1 when the output check or the write
// fails.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT.mp3 (writes the demo's music there)\n", argv[0]);
    return 2;
  }
  std::string error;
  // Asked before the render, so a refused path ends the run without that work.
  if (!Mp3Writer::canWrite(argv[1], error)) {
    std::fprintf(stderr, "musicgen: %s\n", error.c_str());
    return 1;
  }
  auto started = std::chrono::steady_clock::now();
  Arrangement arrangement;
  MasterReport report{};
  StereoBuffer track = Mixer(-14.0f, -2.0f).mix(arrangement, report);
  auto rendered = std::chrono::steady_clock::now();

  // The earlier check doesn't replace this one: writing can still fail after the render, and the
  // status must show it.
  if (!Mp3Writer(256).write(argv[1], track, error)) {
    std::fprintf(stderr, "musicgen: %s\n", error.c_str());
    return 1;
  }
  auto done = std::chrono::steady_clock::now();
  // The cast truncates, so 1.9 ms prints as 1; long matches the %ld below.
  auto ms = [](auto a, auto b) { return long(std::chrono::duration_cast<std::chrono::milliseconds>(b - a).count()); };
  std::printf("musicgen: %s, %.1f LUFS before encoding, render %ld ms, encode %ld ms\n", argv[1], report.loudness,
              ms(started, rendered), ms(rendered, done));
  return 0;
}
