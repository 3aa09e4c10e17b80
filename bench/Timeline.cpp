// Frame time of the whole production, section by section of the timeline
// (the camera in charge and its scenes), on whatever GL the display gives
// (llvmpipe under Xvfb here), each sampled frame beside two floors measured
// in the same run on the same pictures:
//  - the post chain with one-fetch pass-through programs (what eight passes
//    over these targets cost anyway), and the production chain alone;
//  - the show's own floor: the same frame drawn again with every program
//    replaced by a trivial one (trivial::Floor: position transformed, the
//    vertex colour, one texture fetch where the program samples any), so
//    frame / floor is what our shaders cost over the
//    geometry, blending and passes the show must draw anyway.
// And the main thread's CPU time per frame (update, traversal, issuing GL
// calls; the rasteriser's own threads and waits excluded).
// The clock runs on the capture's virtual ticks at BENCH_FPS frames per demo
// second (default 5), so every run renders the same frames. Every frame is
// timed on the wall clock from update to swap, with glFinish before the stop;
// every BENCH_EVERY-th frame (default 2; 0 = none) also gets the floors.
// A redraw must not change the show (see framebench::timeRedraw);
// BENCH_CHECKSUM=1 prints a hash of the last frame to prove it: it must be the
// same with BENCH_EVERY=0. BENCH_END=<s> stops early. BENCH_NO_WARMUP=1 skips
// the demo's shader warm-up, to see what it saves the first frames.
// Build without GL_CHECKS (their per-node error checks cost main-thread time):
//   cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release && cmake --build build-bench
//   cd build-bench && LP_NUM_THREADS=2 ../scripts/with-xvfb ./bench_Timeline
#include <GL/glew.h>
#include <SDL/SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench/FrameBench.h"
#include "bench/TrivialPrograms.h"
#include "gpu/RenderTarget.h"
#include "post/BloomNode.h"
#include "runtime/Demo.h"
#include "runtime/DemoClock.h"

namespace {

using namespace framebench;

// The frame's figures; the floors are 0 on frames that were not resampled.
struct Sample {
  double time = 0;
  double frame = 0, updateMs = 0, cpu = 0, swapCpu = 0;
  double chain = 0, passChain = 0, floor = 0;
  // The same four in every thread's CPU time.
  double frameCpu = 0, chainCpu = 0, passChainCpu = 0, floorCpu = 0;
};

unsigned hashWindow() {
  std::vector<unsigned char> rgb(1024 * 768 * 3);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, 1024, 768, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
  unsigned h = 2166136261u;  // FNV-1a
  for (unsigned char c : rgb) h = (h ^ c) * 16777619u;
  return h;
}

struct Summary {
  double median, p90, worst, cpu, cpuP90, update, swapCpu, chain, passChain, floor;
  size_t frames;
};

Summary summarise(const std::vector<Sample>& samples) {
  std::vector<double> frame, cpu, update, swapCpu, chain, passChain, floor;
  for (const Sample& s : samples) {
    frame.push_back(s.frame);
    cpu.push_back(s.cpu);
    update.push_back(s.updateMs);
    swapCpu.push_back(s.swapCpu);
    if (s.floor > 0) {
      chain.push_back(s.chain);
      passChain.push_back(s.passChain);
      floor.push_back(s.floor);
    }
  }
  return Summary{percentile(frame, 0.5),     percentile(frame, 0.9),  percentile(frame, 1.0),
                 percentile(cpu, 0.5),       percentile(cpu, 0.9),    percentile(update, 0.5),
                 percentile(swapCpu, 0.5),   percentile(chain, 0.5),  percentile(passChain, 0.5),
                 percentile(floor, 0.5),     samples.size()};
}

void printRow(const char* from, const char* what, const Summary& m) {
  printf("%-7s %-31s %5zu %7.1f %6.1f %6.1f | %5.1f %5.1f %5.1f | %6.1f %6.1f %6.1f | %5.2f %5.2f %5.2f %5.2f\n", from,
         what, m.frames, m.median, m.p90, m.worst, m.cpu, m.cpuP90, m.swapCpu, m.chain, m.passChain, m.floor,
         m.median / m.passChain, m.worst / m.passChain, m.median / m.floor, m.chain / m.passChain);
}

void BM_Timeline(benchmark::State& state) {
  const char* fpsText = getenv("BENCH_FPS");
  const double fps = fpsText ? atof(fpsText) : 5.0;
  const char* everyText = getenv("BENCH_EVERY");
  const int every = everyText ? atoi(everyText) : 2;
  const char* endText = getenv("BENCH_END");
  // The show ends the process inside the frame that passes 180 s; stop short.
  const double endMs = endText ? atof(endText) * 1000.0 : 179500.0;
  const bool checksum = getenv("BENCH_CHECKSUM") != nullptr;
  // BENCH_NO_WARMUP=1: the first frames as they were before the warm-up.
  startShow(fps, getenv("BENCH_NO_WARMUP") == nullptr);
  const unsigned passThrough = trivial::passThroughProgram();
  trivial::Floor floorPrograms;

  std::vector<Sample> perSection[SectionCount];
  std::vector<Sample> all;
  unsigned lastHash = 0;
  printLoadAverage("at the start");
  for (auto _ : state) {
    auto hashLast = [&](const ShowFrame& f) {
      if (checksum && f.last) lastHash = hashWindow();
    };
    playShow(endMs, hashLast, [&](const ShowFrame& f) {
      Sample s;
      s.time = f.time;
      s.updateMs = f.updateMs;
      s.cpu = f.cpuMs;
      s.swapCpu = f.swapCpuMs;
      s.frame = f.frameMs;
      s.frameCpu = f.processCpuMs;
      const DemoClock& during = f.during;
      if (every > 0 && f.n % static_cast<uint64_t>(every) == static_cast<uint64_t>(every - 1)) {
        double c0 = processCpuMs();
        s.chain = timePostChain();
        s.chainCpu = processCpuMs() - c0;
        {
          trivial::ProgramSwap swap(passThrough, trivial::PostChainPrograms);
          c0 = processCpuMs();
          s.passChain = timePostChain();
          s.passChainCpu = processCpuMs() - c0;
        }
        c0 = processCpuMs();
        s.floor = s.updateMs + timeRedraw(during, [&floorPrograms](auto draw) {
          trivial::ProgramSwap swap(floorPrograms);
          draw();
        });
        // The update is not redrawn: its CPU is the main thread's alone.
        s.floorCpu = processCpuMs() - c0 + s.updateMs;
      }
      perSection[sectionAt(f.time)].push_back(s);
      all.push_back(s);
    });
  }

  printLoadAverage("at the end");
  const char* threads = getenv("LP_NUM_THREADS");
  printf("\nFrame time by section, %g frames per demo second, floors every %d frames, LP_NUM_THREADS=%s\n", fps, every,
         threads ? threads : "default");
  printf("ms; cpu = main thread's CPU for update + render (p50, p90), swap = its CPU in the swap;\n"
         "chain = production post chain alone, pass = pass-through chain, floor = frame with trivial programs\n");
  // The same tables twice: on the wall clock, and in every thread's CPU
  // (the frame's columns then hold its CPU; cpu and swap stay the main
  // thread's), which the load of a shared machine hardly moves.
  auto report = [&](const std::vector<Sample>* sections, const std::vector<Sample>& all, bool wall) {
    const std::vector<Sample>* perSection = sections;
    printf("%-7s %-31s %5s %7s %6s %6s | %5s %5s %5s | %6s %6s %6s | %5s %5s %5s %5s\n", "from s", "section", "n",
           "median", "p90", "worst", "cpu", "p90", "swap", "chain", "pass", "floor", "f/pas", "w/pas", "f/flr", "c/pas");
    double worstSectionToPass = 0.0, worstSectionToFloor = 0.0;
    for (int i = 0; i < SectionCount; ++i) {
      if (perSection[i].empty()) continue;
      char from[16];
      snprintf(from, sizeof from, "%.2f", Sections[i].start);
      const Summary m = summarise(perSection[i]);
      if (m.passChain > 0) worstSectionToPass = std::max(worstSectionToPass, m.median / m.passChain);
      if (m.floor > 0) worstSectionToFloor = std::max(worstSectionToFloor, m.median / m.floor);
      printRow(from, Sections[i].what, m);
      if (wall) {
        char name[32];
        snprintf(name, sizeof name, "s%02d_median_ms", i + 1);
        state.counters[name] = m.median;
      }
    }
    const Summary whole = summarise(all);
    printRow("all", "whole show", whole);
    if (wall) printf("update alone (wall, median): %.2f ms\n", whole.update);
    // The first frames of a scene also pay llvmpipe's compile of each new
    // shader variant; the slowest few say whether a worst frame is that.
    std::vector<Sample> slowest = all;
    std::sort(slowest.begin(), slowest.end(), [](const Sample& a, const Sample& b) { return a.frame > b.frame; });
    printf("slowest frames:");
    for (size_t i = 0; i < slowest.size() && i < 6; ++i) printf(" %.1f ms at %.2f s;", slowest[i].frame, slowest[i].time);
    printf("\nfirst frame: %.1f ms\n", all.empty() ? 0.0 : all.front().frame);
    if (checksum && wall) printf("last frame hash: %08x\n", lastHash);
    if (whole.passChain > 0) {
      std::vector<double> frames;
      for (const Sample& s : all) frames.push_back(s.frame);
      const auto line = [](const char* what, double value, double limit) {
        printf("  %-52s %6.2f  (<= %.2f: %s)\n", what, value, limit, value <= limit ? "holds" : "misses");
      };
      const double opening = perSection[0].empty() ? 0.0 : summarise(perSection[0]).median;
      printf("against the targets (%s):\n", wall ? "wall clock" : "every thread's CPU");
      // What no shader work can go below: every program trivial.
      line("whole-show median frame / show floor", whole.median / whole.floor, 1.25);
      line("highest section median / show floor", worstSectionToFloor, 1.35);
      line("production post chain / pass-through chain", whole.chain / whole.passChain, 1.25);
      line("worst frame / median frame (first frame included)", whole.worst / whole.median, 3.0);
      line("opening section median / whole-show median", opening / whole.median, 1.35);
      if (wall) line("main-thread CPU per frame, median ms", whole.cpu, 5.0);
      printf("  %-52s %6.2f\n", "(show floor / pass-through chain)", whole.floor / whole.passChain);
      printf("  %-52s %6.2f\n", "(median frame / pass-through chain)", whole.median / whole.passChain);
      printf("  %-52s %6.2f\n", "(highest section median / pass-through chain)", worstSectionToPass);
      printf("  %-52s %6.2f\n", "(p99 frame / median frame)", percentile(frames, 0.99) / whole.median);
    }
  };
  printf("wall ms:\n");
  report(perSection, all, true);
  // The same samples with their CPU times in the wall-clock fields.
  auto asCpu = [](Sample s) {
    s.frame = s.frameCpu;
    s.chain = s.chainCpu;
    s.passChain = s.passChainCpu;
    s.floor = s.floorCpu;
    return s;
  };
  std::vector<Sample> perSectionCpu[SectionCount], allCpu;
  for (int i = 0; i < SectionCount; ++i)
    for (const Sample& s : perSection[i]) perSectionCpu[i].push_back(asCpu(s));
  for (const Sample& s : all) allCpu.push_back(asCpu(s));
  printf("\nEvery thread's CPU ms per frame (llvmpipe's rasteriser threads included):\n");
  report(perSectionCpu, allCpu, false);
  printf("\n");
  const Summary whole = summarise(all);
  state.counters["frame_median_ms"] = whole.median;
  state.counters["pass_chain_median_ms"] = whole.passChain;
  state.counters["floor_median_ms"] = whole.floor;
  state.counters["main_cpu_median_ms"] = whole.cpu;
}
BENCHMARK(BM_Timeline)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
