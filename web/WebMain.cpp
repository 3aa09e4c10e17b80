// The entry of the web build: the production's own start-up, then frames
// driven by the browser (emscripten_set_main_loop, one frame per animation
// frame, never a sleep on the main thread). The clock is the page's time
// (performance.now) or, with fps=N, the capture's virtual grid, so that
// fps=10&step&at=T shows exactly the frame `afterglow-capture --fps 10 --at T`
// writes. A seek to at=T advances the frames before it state-only (no GL
// call; frame 0 drawn), a slice per animation frame, as the capture and the
// studio do.
// On the real clock the picture follows the music as it is heard
// (heardMusicTicks); it does not decode or play sound itself (the sound
// back-end does, through the Demo) and never blocks: the page stays
// responsive while it seeks.
#include <emscripten.h>
#include <emscripten/html5.h>
#include <webgl/webgl1.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "runtime/Demo.h"
#include "runtime/DemoClock.h"
#include "runtime/Entry.h"
#include "audio/Sound.h"
#include "audio/SoundSystem.h"
#include "base/FrameGrid.h"
#include "runtime/MainLoop.h"
#include "runtime/ShowData.h"
#include "web/PageState.h"
#include "web/WebOptions.h"
#include "web/gl/DrawLog.h"
#include "web/gl/ShimErrors.h"

namespace {

WebOptions gOptions;
// The frame the show is at: frame n of the grid is the n-th rendered.
uint64_t gFrame = 0;
uint64_t gTarget = 0;  // the frame `at` names
bool gHeld = false;
bool gInFrame = false;
int gStepsWanted = 0;

// The real clock: the music as it is heard (heardMusicTicks, the wall clock
// where there is no music), shifted so that it continues from wherever a
// seek on the grid or a pause left the clock. Held, it stands still.
bool gRealClock = false;
uint32_t gFrozenTicks = 0;
int64_t gTicksOffset = 0;

uint32_t pageTicks() {
  if (gHeld) return gFrozenTicks;
  return static_cast<uint32_t>(gTicksOffset + static_cast<int64_t>(heardMusicTicks()));
}

// From now on pageTicks continues from `ticks`.
void continueFrom(uint32_t ticks) { gTicksOffset = static_cast<int64_t>(ticks) - heardMusicTicks(); }

SoundSystem* sound() { return gDemo->soundSystem; }

int64_t musicFrameOf(uint32_t ticks) { return static_cast<int64_t>(std::llround(ticks * 0.001 * MusicRate)); }

void hold() {
  gFrozenTicks = pageTicks();
  gHeld = true;
  if (sound()) sound()->pause();
}

void resume() {
  gHeld = false;
  continueFrom(gFrozenTicks);
  if (sound()) sound()->resumeAt(musicFrameOf(gFrozenTicks));
}

// The frame now on the canvas and the demo time it was rendered at.
void publishFrame(uint64_t frame, float time) {
  EM_ASM({ afterglowPage.frame($0, $1); }, static_cast<double>(frame), static_cast<double>(time));
}

void finishDrawLog() {
  if (!gOptions.drawLog) return;
  setDrawLog(false);
  for (const std::string& line : takeDrawLog()) EM_ASM({ afterglowPage.drawLog(UTF8ToString($0)); }, line.c_str());
}

void drawOne() {
  if (gOptions.drawLog && gFrame == gTarget) setDrawLog(true);
  const float time = gClock->time;
  runFrameWithoutSwap();
  finishDrawLog();
  publishFrame(gFrame, time);
  ++gFrame;
}

// A frame that ended the process (the show's end, or a failure's exit(1))
// unwinds out of the loop's callback (web/ExitReport.cpp has told the page
// how); the next callback finds it so and stops the loop.
bool processEnded() {
  if (!gInFrame) return false;
  emscripten_cancel_main_loop();
  return true;
}

void loopTurn() {
  if (processEnded()) return;
  gInFrame = true;
  if (gFrame < gTarget) {
    // Seeking: state-only frames for a slice of this animation frame.
    const double until = emscripten_get_now() + 40.0;
    while (gFrame < gTarget && emscripten_get_now() < until) {
      advanceFrameStateOnly();
      // Frame 0 started the music; it waits for the seek's end.
      if (gFrame == 0 && gRealClock && sound()) sound()->pause();
      ++gFrame;
    }
    if (gFrame < gTarget) {
      EM_ASM({ afterglowPage.seeking($0); }, static_cast<double>(gFrame) / static_cast<double>(gTarget));
      gInFrame = false;
      return;
    }
    if (gRealClock) {
      // Picture and music go on together from the seek's end.
      continueFrom(gridTicks(60.0, gTarget));
      if (sound()) sound()->resumeAt(musicFrameOf(gridTicks(60.0, gTarget)));
      gClock->ticks = pageTicks;
    }
  }
  if (gFrame == gTarget) {
    drawOne();
    if (gOptions.step || (gOptions.paused && !gRealClock)) gHeld = true;
    if (gRealClock && gOptions.paused) hold();
    setPageState(gHeld ? "paused" : "playing");
  } else if (gStepsWanted > 0) {
    while (gStepsWanted > 1) {
      advanceFrameStateOnly();
      ++gFrame;
      --gStepsWanted;
    }
    gStepsWanted = 0;
    drawOne();
  } else if (gOptions.bench) {
    // Until the GPU is done with it: WebGL runs behind the page, and its
    // finish() does not wait in Chromium; reading a pixel back does.
    const double start = emscripten_get_now();
    const float time = gClock->time;
    drawOne();
    unsigned char pixel[4];
    emscripten_glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    EM_ASM({ afterglowPage.benchFrame($0, $1); }, static_cast<double>(time), emscripten_get_now() - start);
  } else if (!gHeld) {
    drawOne();
  }
  gInFrame = false;
}

EM_BOOL onKey(int, const EmscriptenKeyboardEvent* event, void*) {
  const std::string key = event->key;
  if (key == "Escape") {
    if (sound()) sound()->pause();
    emscripten_cancel_main_loop();
    EM_ASM({ afterglowPage.exited(0); });
    return EM_TRUE;
  }
  // Space pauses and resumes (the music with the real clock); a stepped
  // virtual clock moves only by steps.
  if (key == " " && gFrame > gTarget && !gOptions.step) {
    if (!gRealClock)
      gHeld = !gHeld;
    else if (gHeld)
      resume();
    else
      hold();
    setPageState(gHeld ? "paused" : "playing");
    return EM_TRUE;
  }
  return EM_FALSE;
}

}  // namespace

// The S key and the tests: `frames` more frames on the virtual
// grid, the last one drawn.
extern "C" EMSCRIPTEN_KEEPALIVE void afterglowStep(int frames) {
  if (gOptions.fps && gFrame > gTarget && frames > 0) gStepsWanted += frames;
}

int main(int argc, char** argv) {
  std::string error;
  if (!parseWebOptions(argc, argv, gOptions, error)) {
    fprintf(stderr, "%s\n", error.c_str());
    setPageError(error);
    return 2;
  }
  gTransposeNormalMatrix = gOptions.transposedNormals;
  // The package is mounted at /data, which is also the installed folder:
  // a file missing from it is told when it is read, by its own name.
  std::string why;
  if (!findShowData(true, why)) {
    fprintf(stderr, "%s\n", why.c_str());
    setPageError(why);
    return 1;
  }
  setPageState("loading");
  // Sound follows the real clock only: a virtual one has no music to follow.
  const bool music = gOptions.fps == 0.0;
  ProductionStart start;
  start.playMusic = music;
  start.warmUp = false;  // llvmpipe's shader variants; the browser compiles its own
  start.fullscreen = false;
  startProduction(start);
  const double grid = gOptions.fps ? gOptions.fps : 60.0;
  // As the capture clamps a still: the last frame shown is the one before
  // the frame whose advance passes the end.
  const uint64_t lastShown = clockTimesOnGrid(grid).size() - 2;
  gTarget = gOptions.at > 0.0 ? std::min(nearestFrame(grid, gOptions.at), lastShown) : 0;
  // Before the first render: the clock's start() is the first read.
  setVirtualFps(grid);
  gClock->ticks = virtualTicks;
  if (!gOptions.fps) {
    gRealClock = true;
    continueFrom(0);
    if (gTarget == 0) gClock->ticks = pageTicks;
  }
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_TRUE, onKey);
  emscripten_set_main_loop(loopTurn, 0, 1);
}
