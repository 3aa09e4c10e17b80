// Where a frame goes: the whole show played on the virtual clock as in
// bench_Timeline, and every BENCH_EVERY-th frame (default 10) redrawn to
// split its cost
//  - by pass: glFinish and a wall-clock mark at every framebuffer bind, and
//    at every program change while the window is bound (the depth-of-field
//    and final passes and the text share it), once with the production
//    programs and once with every program trivial (the floor of that pass);
//  - the main thread's CPU the same way without the glFinish, the scene
//    passes split by program (the node kind);
//  - the whole frame redrawn without hooks, production and floor.
// The hooks replace GLEW's entry points for glBindFramebufferEXT and
// glUseProgram for the length of one redraw only; production code is not
// touched and the frames between samples run unhooked. The glFinish per pass
// costs the overlap llvmpipe would otherwise get between passes, so the pass
// figures add up to a little more than bench_Timeline's frame.
// Run from a build without GL_CHECKS, like bench_Timeline:
//   cd build-bench && ../scripts/with-xvfb ./bench_FrameProfile
#include <GL/glew.h>
#include <SDL/SDL.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "bench/FrameBench.h"
#include "bench/TrivialPrograms.h"
#include "gpu/RenderTarget.h"
#include "gpu/ShaderLibrary.h"
#include "post/BloomNode.h"
#include "runtime/Demo.h"
#include "runtime/DemoClock.h"

namespace {

using namespace framebench;

// Per label, per section: summed ms; the mean divides by the sampled frames.
typedef std::map<std::string, std::vector<double>> Table;

PFNGLBINDFRAMEBUFFEREXTPROC realBindFramebuffer = nullptr;
PFNGLUSEPROGRAMPROC realUseProgram = nullptr;

struct Recorder {
  Table* sink = nullptr;
  int section = 0;
  double mark = 0.0;
  std::string label;
  unsigned framebuffer = 0;
  int rowBlurBinds = 0;

  bool cpu = false;  // main-thread CPU per segment, no glFinish

  void close(const std::string& next) {
    if (!cpu) glFinish();
    const double now = cpu ? cpuMs() : wallMs();
    std::vector<double>& row = (*sink)[label];
    row.resize(SectionCount, 0.0);
    row[section] += now - mark;
    mark = now;
    label = next;
  }

  std::string targetLabel(unsigned fb) {
    BloomNode* post = gDemo->postStage;
    // In CPU tables the scene passes go on by program; this row is then
    // what comes before the first program: bind, clear, cameras.
    if (fb == post->depthTarget->framebuffer) return "depth pre-pass";
    if (fb == post->sceneTarget->framebuffer) return "colour pass";
    if (fb == post->brightTarget->framebuffer) return "post 1 bright pass 256x192 (100)";
    if (fb == post->rowBlurTarget->framebuffer)
      return ++rowBlurBinds == 1 ? "post 2 blur rows of bright (101)" : "post 5 blur rows of combined (101)";
    if (fb == post->bloomTarget->framebuffer) return "post 3 blur cols to bloom (102)";
    if (fb == post->combinedTarget->framebuffer) return "post 4 scene + bloom (103)";
    if (fb == post->smallBlurTarget->framebuffer) return "post 6 blur cols 256x192 (102)";
    return "window: clears, state";
  }
};
Recorder gRecorder;

void GLAPIENTRY hookBindFramebuffer(GLenum target, GLuint framebuffer) {
  gRecorder.close(gRecorder.targetLabel(framebuffer));
  gRecorder.framebuffer = framebuffer;
  realBindFramebuffer(target, framebuffer);
}

void GLAPIENTRY hookUseProgram(GLuint program) {
  if (gRecorder.framebuffer == windowFramebuffer()) {
    // On the window only the depth-of-field composite, the final pass and the
    // text. The library's current id names the slot (every bind through
    // the library records it first), also when a trivial program stands
    // in.
    const int id = program == 0 ? -1 : gShaders.currentProgram;
    std::string next = "window: clears, state";
    if (id == DofCompositeProgram) next = "post 7 depth of field to window (952)";
    if (id == FinalPassProgram) next = "post 8 tv to window (955)";
    if (id == TextProgram) next = "text overlay (4), swap";
    gRecorder.close(next);
  } else if (gRecorder.cpu) {
    // Scene passes, CPU only: split by the program each node selects, which
    // names the node kind (2 sprites, 3 lit meshes, 0 fixed function, ...).
    // Not for wall time: a glFinish per program change would cut the pass
    // into many rasteriser runs, each paying for every tile again.
    BloomNode* post = gDemo->postStage;
    const int id = program == 0 ? 0 : gShaders.currentProgram;
    const char* pass = gRecorder.framebuffer == post->depthTarget->framebuffer   ? "depth pre-pass"
                       : gRecorder.framebuffer == post->sceneTarget->framebuffer ? "colour pass"
                                                                                : nullptr;
    if (pass) gRecorder.close(std::string(pass) + " / program " + std::to_string(id));
  }
  realUseProgram(program);
}

// A redraw with the hooks in place, its segments added to sink.
void hookedDraw(const std::function<void()>& draw, Table* sink, int section, bool cpu = false) {
  gRecorder.sink = sink;
  gRecorder.cpu = cpu;
  gRecorder.section = section;
  gRecorder.rowBlurBinds = 0;
  gRecorder.framebuffer = windowFramebuffer();
  gRecorder.label = "window: clears, state";
  realBindFramebuffer = __glewBindFramebufferEXT;
  realUseProgram = __glewUseProgram;
  __glewBindFramebufferEXT = hookBindFramebuffer;
  __glewUseProgram = hookUseProgram;
  glFinish();
  gRecorder.mark = cpu ? cpuMs() : wallMs();
  draw();
  // draw() ends with swap and glFinish: the last segment is the window's
  // final pass or the text plus the swap.
  gRecorder.close("");
  __glewBindFramebufferEXT = realBindFramebuffer;
  __glewUseProgram = realUseProgram;
}

void printTable(const char* title, const Table& table, const std::vector<int>& samples) {
  printf("\n%s (mean ms per sampled frame)\n%-40s %6s", title, "", "show");
  for (int s = 0; s < SectionCount; ++s) printf(" %6.2f", Sections[s].start);
  printf("\n");
  int total = 0;
  for (int n : samples) total += n;
  for (const auto& row : table) {
    double sum = 0.0;
    for (double v : row.second) sum += v;
    printf("%-40s %6.2f", row.first.c_str(), total ? sum / total : 0.0);
    for (int s = 0; s < SectionCount; ++s) printf(" %6.2f", samples[s] ? row.second[s] / samples[s] : 0.0);
    printf("\n");
  }
}

void BM_FrameProfile(benchmark::State& state) {
  const char* everyText = getenv("BENCH_EVERY");
  const int every = everyText ? atoi(everyText) : 10;
  const char* endText = getenv("BENCH_END");
  const double endMs = endText ? atof(endText) * 1000.0 : 179500.0;
  startShow(5.0);
  trivial::Floor floorPrograms;

  Table passes, floorPasses, cpuPasses, cpuFloorPasses;
  std::vector<int> samples(SectionCount, 0);
  std::vector<double> frameSum(SectionCount, 0.0), floorSum(SectionCount, 0.0);
  printLoadAverage("at the start");
  for (auto _ : state) {
    playShow(endMs, [](const ShowFrame&) {}, [&](const ShowFrame& f) {
      const int section = sectionAt(f.time);
      const DemoClock& during = f.during;
      if (every <= 0 || f.n % static_cast<uint64_t>(every) != static_cast<uint64_t>(every - 1)) return;

      // llvmpipe compiles a shader variant the first time a program meets a
      // new state (blend, formats, filters), tens of ms each: the first two
      // samples of a section run the whole sweep once unrecorded to pay it.
      const bool warmUp = samples[section] < 2;
      samples[section] += 1;
      for (int pass = warmUp ? 0 : 1; pass < 2; ++pass) {
        Table scratch;
        const bool record = pass == 1;
        timeRedraw(during, [&](auto draw) { hookedDraw(draw, record ? &passes : &scratch, section); });
        timeRedraw(during, [&](auto draw) {
          trivial::ProgramSwap swap(floorPrograms);
          hookedDraw(draw, record ? &floorPasses : &scratch, section);
        });
        timeRedraw(during, [&](auto draw) { hookedDraw(draw, record ? &cpuPasses : &scratch, section, true); });
        timeRedraw(during, [&](auto draw) {
          trivial::ProgramSwap swap(floorPrograms);
          hookedDraw(draw, record ? &cpuFloorPasses : &scratch, section, true);
        });
        const double base = timeRedraw(during, [](auto draw) { draw(); });
        const double floor = timeRedraw(during, [&](auto draw) {
          trivial::ProgramSwap swap(floorPrograms);
          draw();
        });
        if (!record) continue;
        frameSum[section] += base;
        floorSum[section] += floor;
      }
    });
  }

  printLoadAverage("at the end");
  const char* threads = getenv("LP_NUM_THREADS");
  printf("\nWhere a frame goes, %s threads, a sample every %d frames at 5 frames per demo second\n",
         threads ? threads : "default", every);
  Table totals;
  totals["frame, production programs"] = frameSum;
  totals["frame, every program trivial"] = floorSum;
  printTable("Whole frame redrawn (no hooks)", totals, samples);
  printTable("By pass, production programs", passes, samples);
  printTable("By pass, every program trivial (the floor)", floorPasses, samples);
  printTable("Main thread's CPU by pass, production programs, no glFinish (the last row: text and swap)", cpuPasses,
             samples);
  printTable("Main thread's CPU by pass, every program trivial", cpuFloorPasses, samples);
  printf("\n");
}
BENCHMARK(BM_FrameProfile)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
