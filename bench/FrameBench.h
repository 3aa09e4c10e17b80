// What the whole-show benchmarks share: the timeline's sections, the clocks,
// the show played on the frame grid with each frame split into update,
// render and swap, and the redraw of a frame already shown without changing
// the show. The post-chain bench takes its wall clock
// and median from here too.
// Header only: every .cpp in bench/ becomes an executable of its own.
#pragma once

#include <GL/glew.h>
#include <SDL/SDL.h>
#include <time.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "base/FrameGrid.h"
#include "content/CameraCuts.h"
#include "gpu/RenderTarget.h"
#include "post/BloomNode.h"
#include "runtime/Demo.h"
#include "runtime/DemoClock.h"
#include "runtime/Entry.h"
#include "runtime/MainLoop.h"
#include "tests/support/ClockDriver.h"

namespace framebench {

struct Section {
  double start;
  const char* what;
};

// The timeline's sections: where the camera in charge changes, or the
// scene under it (camera E's tracker switch is no new section).
const Section Sections[] = {
    {0.0, "space, motes, nebulae (A)"},
    {TitleCut, "title, streaks, beam rig (B)"},
    {CorridorCut, "corridor and houses (C)"},
    {SpheresCut, "pulsing spheres (D)"},
    {TerrainCut, "terrain and beams (E)"},
    {CheckerCut, "checker, streams, cubes (F)"},
    {TerrainAgainCut, "terrain again (E)"},
    {SpheresAgainCut, "spheres again (D)"},
    {SpaceAgainCut, "space (E)"},
    {SkyAndSpaceCut, "sky and space alternating (E)"},
    {SmokeCut, "smoke spiral, snow, fade (D)"},
};
const int SectionCount = sizeof Sections / sizeof Sections[0];

inline int sectionAt(double t) {
  int s = SectionCount - 1;
  while (s > 0 && t < Sections[s].start) --s;
  return s;
}

inline double nowMs(clockid_t clock) {
  timespec ts;
  clock_gettime(clock, &ts);
  return ts.tv_sec * 1e3 + ts.tv_nsec * 1e-6;
}
inline double wallMs() { return nowMs(CLOCK_MONOTONIC); }
// The calling thread only: llvmpipe's rasteriser threads and the time spent
// blocked on them are not in it.
inline double cpuMs() { return nowMs(CLOCK_THREAD_CPUTIME_ID); }
// Every thread of the process, the rasteriser's included: the work a frame
// costs whatever else the machine runs. On a machine shared with others'
// builds the wall clock mostly measures how long the threads waited for a
// core; this does not.
inline double processCpuMs() { return nowMs(CLOCK_PROCESS_CPUTIME_ID); }

// The 1-, 5- and 15-minute load averages, as uptime prints them.
inline void printLoadAverage(const char* when) {
  double load[3] = {0, 0, 0};
  if (getloadavg(load, 3) == 3) printf("load average %s: %.2f, %.2f, %.2f\n", when, load[0], load[1], load[2]);
}

inline double percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  return v[static_cast<size_t>(p * (v.size() - 1) + 0.5)];
}

// The production's start-up, silent, with the clock on the `fps` grid (the
// seam is installed before the first render, whose clock start is its first
// read).
inline void startShow(double fps, bool warmUp = true) {
  setVirtualFps(fps);
  ProductionStart start;
  start.playMusic = false;
  start.warmUp = warmUp;
  startProduction(start);
  gClock->ticks = virtualTicks;
}

// One frame of playShow, measured.
struct ShowFrame {
  uint64_t n = 0;
  double time = 0.0;   // the clock's time while it rendered
  DemoClock during;    // the clock as it was then, for timeRedraw
  bool last = false;   // the last frame playShow plays
  double updateMs = 0.0, frameMs = 0.0;  // wall: the update alone; update to glFinish after the swap
  double cpuMs = 0.0, swapCpuMs = 0.0;   // main thread's CPU: update and render; the swap
  double processCpuMs = 0.0;             // every thread's CPU, update to glFinish
};

// Plays the started show frame by frame while the grid time is below endMs:
// update, render, swap, glFinish. beforeSwap(frame) runs with the frame in
// the back buffer, after(frame) once it is shown. The show ends the process
// inside the frame that passes 180 s, so endMs stays short of that.
template <typename BeforeSwap, typename After>
void playShow(double endMs, BeforeSwap beforeSwap, After after) {
  for (uint64_t n = 0; virtualTicksAt(n) < endMs; ++n) {
    ShowFrame f;
    f.n = n;
    f.time = gClock->time;
    const double begin = wallMs();
    const double process0 = processCpuMs();
    double cpu0 = cpuMs();
    gDemo->update();
    f.updateMs = wallMs() - begin;
    f.during = *gClock;
    renderFrame();
    f.cpuMs = cpuMs() - cpu0;
    f.last = virtualTicksAt(n + 1) >= endMs;
    beforeSwap(static_cast<const ShowFrame&>(f));
    cpu0 = cpuMs();
    SDL_GL_SwapBuffers();
    f.swapCpuMs = cpuMs() - cpu0;
    glFinish();
    f.frameMs = wallMs() - begin;
    f.processCpuMs = processCpuMs() - process0;
    after(static_cast<const ShowFrame&>(f));
  }
}

// The colour pass and depth pictures as the frame left them: the scene
// target bound without its clear (RenderTarget::bind would clear it), which
// the chain's first unbind closes. Wall ms, glFinish included.
inline double timePostChain() {
  const double begin = wallMs();
  RenderTarget* scene = gDemo->postStage->sceneTarget;
  glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, scene->framebuffer);
  glPushAttrib(GL_VIEWPORT_BIT);
  glViewport(0, 0, scene->width, scene->height);
  gDemo->postStage->applyPostChain();
  glFinish();
  return wallMs() - begin;
}

// Draws the frame again (clear, render, swap, glFinish) on `during`, the
// clock as it was while the frame rendered, with time standing still:
// frameDelta 0 and no beat flags leave every render-time animation (material
// timers, terrain seasons, wire fades) where it was, and no rand() is drawn
// in a render. The advanced clock and the beat counters are put back after,
// so the next update sees the show exactly as without the redraw.
// `around` runs inside, e.g. to swap programs: around(draw).
template <typename Around>
double timeRedraw(const DemoClock& during, Around around) {
  const DemoClock after = *gClock;
  const uint32_t halfBeats = gHalfBeatCount, beats = gBeatCount;
  *gClock = during;
  gClock->frameDelta = 0.0f;
  gClock->beatFlags = 0;
  FakeTicks::now() = during.lastTicks;
  gClock->ticks = FakeTicks::read;
  double ms = 0.0;
  around([&ms] {
    const double begin = wallMs();
    renderFrame();
    SDL_GL_SwapBuffers();
    glFinish();
    ms = wallMs() - begin;
  });
  *gClock = after;
  gHalfBeatCount = halfBeats;
  gBeatCount = beats;
  return ms;
}

}  // namespace framebench
