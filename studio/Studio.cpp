#include "studio/Studio.h"

#include <GL/glew.h>
#include <SDL/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <string>
#include <vector>

#include "audio/SoundSystem.h"
#include "base/FrameGrid.h"
#include "base/NumberText.h"
#include "gpu/ShaderLibrary.h"
#include "runtime/Demo.h"
#include "runtime/DemoClock.h"
#include "runtime/Entry.h"
#include "runtime/LoadingBar.h"
#include "runtime/MainLoop.h"
#include "runtime/Show.h"
#include "runtime/Window.h"
#include "studio/DemoOptions.h"
#include "studio/HeldFrame.h"
#include "studio/ShaderWatch.h"
#include "studio/StudioOverlay.h"
#include "studio/StudioTicks.h"

namespace {

// The capture's grid at this rate is the one `--from` reproduces.
const double SeekFps = 60.0;
const double StepSeconds = 5.0;
const double BarSeconds = BeatsPerBar * BeatSeconds;
// The latest time a seek aims at: the frames after it must still stay below
// the show's end, or the clock's advance ends the process.
const double LatestTarget = DemoEndTime - 3.0 / SeekFps;
const uint32_t ShaderPollMs = 250;
// Each progress frame shows the held picture and swaps: 3 MB to the X server,
// some 10 ms under load. Four a second cost the seek a few per cent.
const uint32_t ProgressEveryMs = 250;
const uint32_t PausedFrameMs = 30;
const uint32_t FpsWindowMs = 500;
// How long a note stays on the overlay.
const uint32_t NoteMs = 4000;

class Studio {
 public:
  explicit Studio(const DemoOptions& options);
  [[noreturn]] void run();

 private:
  // One frame of the show. A shown one is drawn and kept; the others are
  // advanced state-only: every update and state change, no GL call.
  void runShowFrame(bool shown);
  void present();
  // `frames` frames advanced, then one shown. From the start, the first of
  // them is drawn in full, as in the capture: it fills the render targets'
  // letterbox bands, which later frames never clear and the blurs sample.
  void seek(uint64_t frames, bool fromStart, double target);
  // To the grid frame nearest target (at most the last one shown): forward
  // from the running show while its clock is on the capture's grid, from a
  // rewind otherwise, so that it lands on the capture's very frame.
  void seekTo(double target);
  // Back: the show rebuilt in place (rewindShow), then a seek from frame 0
  // on the capture's grid, as at the studio's start. The window stays.
  void rewindTo(double target);
  // The grid frame the clock will render next, when its ticks and time are
  // those of that frame on the capture's grid.
  bool nextGridFrame(uint64_t& frame) const;
  uint64_t targetFrame(double target) const;
  // The loop is on with both marks; after swapMarksIfReversed, in <= out.
  bool looping() const { return loopOn && loopIn >= 0.0 && loopOut >= 0.0; }
  // Where a loop turns back: its out mark, but never so late that the next
  // clock step could end the show.
  double loopEnd() const { return std::min(loopOut, LatestTarget); }
  // Marks given or set out of order are swapped, and that is said.
  void swapMarksIfReversed();
  // One line on stderr, and on the overlay for a few seconds.
  void say(const std::string& text);
  // Paused, the clock stands; playing, it and the music go on from here.
  void holdOrPlay();
  void pause();
  void resume();
  // Quits at once; every other key is queued, in order, also during a seek.
  void takeEvents();
  void handleEvents();
  void handleKey(const SDL_keysym& key);
  void pollShaders(bool now);
  void redrawHeld();
  OverlayFacts facts() const;

  const DemoOptions options;
  bool paused;
  bool overlay;
  double loopIn;
  double loopOut;
  bool loopOn;
  HeldFrame held;
  std::deque<SDL_keysym> pendingKeys;
  ShaderWatch* shaders = nullptr;
  // The clock as the frame on screen found it, for drawing that frame again.
  DemoClock shownClock;
  double seekDone = -1.0;
  double seekTarget = 0.0;
  uint32_t lastPoll = 0;
  uint32_t lastProgress = 0;
  uint32_t fpsStart = 0;
  int fpsFrames = 0;
  double fps = 0.0;
  // The clock's time of every frame on the capture's grid.
  std::vector<float> gridTimes;
  uint64_t lastShown = 0;
  std::string note;
  uint32_t noteUntil = 0;
};

Studio::Studio(const DemoOptions& o)
    : options(o), paused(o.paused), overlay(o.overlay), loopIn(o.loopIn), loopOut(o.loopOut), loopOn(o.loop) {
  shaders = new ShaderWatch(gShaders);
  lastPoll = SDL_GetTicks();
  gridTimes = clockTimesOnGrid(SeekFps);
  lastShown = gridTimes.size() - 2;
  swapMarksIfReversed();
}

void Studio::say(const std::string& text) {
  fprintf(stderr, "Studio: %s\n", text.c_str());
  note = text;
  noteUntil = SDL_GetTicks() + NoteMs;
}

void Studio::swapMarksIfReversed() {
  if (loopIn < 0.0 || loopOut < 0.0 || loopIn <= loopOut) return;
  char text[120], in[16], out[16];
  formatDemoTime(loopIn, in, sizeof in);
  formatDemoTime(loopOut, out, sizeof out);
  snprintf(text, sizeof text, "the loop's in mark %s came after its out mark %s: swapped", in, out);
  std::swap(loopIn, loopOut);
  say(text);
}

void Studio::runShowFrame(bool shown) {
  if (!shown) {
    advanceFrameStateOnly();
    return;
  }
  shownClock = *gClock;
  runFrameWithoutSwap();
  held.keep();
}

OverlayFacts Studio::facts() const {
  OverlayFacts f;
  f.time = shownClock.time;
  f.fps = fps;
  f.paused = paused;
  f.loopIn = loopIn;
  f.loopOut = loopOut;
  f.loopOn = loopOn;
  f.avOffsetMs = options.avOffsetMs;
  f.seekDone = seekDone;
  f.seekTarget = seekTarget;
  if (SDL_GetTicks() < noteUntil) f.note = note;
  return f;
}

void Studio::present() {
  if (overlay || seekDone >= 0.0 || SDL_GetTicks() < noteUntil) drawStudioOverlay(facts());
  SDL_GL_SwapBuffers();
}

void Studio::seek(uint64_t frames, bool fromStart, double target) {
  // The first seek comes before the first frame, which makes the channel: it
  // waits paused for the seek to end.
  if (gDemo->soundSystem) gDemo->soundSystem->pause();
  seekTarget = target;
  lastProgress = SDL_GetTicks();
  for (uint64_t i = 0; i < frames; ++i) {
    runShowFrame(fromStart && i == 0);
    const uint32_t now = SDL_GetTicks();
    if (now - lastProgress < ProgressEveryMs) continue;
    lastProgress = now;
    seekDone = static_cast<double>(i + 1) / static_cast<double>(frames);
    takeEvents();
    endStateOnlyFrames();
    held.show();
    present();
  }
  seekDone = -1.0;
  runShowFrame(true);
  present();
}

uint64_t Studio::targetFrame(double target) const {
  return std::min(nearestFrame(SeekFps, std::min(std::max(target, 0.0), LatestTarget)), lastShown);
}

bool Studio::nextGridFrame(uint64_t& frame) const {
  // After n frames on the grid the clock has read gridTicks(n) and sums the
  // clock's own time of frame n.
  const uint64_t n = nearestFrame(SeekFps, gClock->lastTicks / 1000.0);
  if (n >= gridTimes.size() || gridTicks(SeekFps, n) != gClock->lastTicks || gridTimes[n] != gClock->time)
    return false;
  frame = n;
  return true;
}

void Studio::seekTo(double target) {
  const uint64_t to = targetFrame(target);
  uint64_t next = 0;
  const bool onGrid = nextGridFrame(next);
  // Already there: the frame on screen is the one asked for.
  if (onGrid && to + 1 == next) return;
  if (!onGrid || to < next) {
    rewindTo(target);
    return;
  }
  // Forward on the capture's grid: read n + 1 answers gridTicks(n + 1).
  StudioTicks::useGrid(0, SeekFps, next + 1);
  seek(to - next, false, target);
  holdOrPlay();
}

void Studio::rewindTo(double target) {
  if (gDemo->soundSystem) gDemo->soundSystem->pause();
  rewindShow();
  StudioTicks::useGrid(0, SeekFps, 0);
  gClock->ticks = StudioTicks::read;
  seek(targetFrame(target), true, target);
  holdOrPlay();
}

void Studio::holdOrPlay() {
  if (paused)
    StudioTicks::freeze(gClock->lastTicks);
  else
    resume();
}

void Studio::pause() {
  if (gDemo->soundSystem) gDemo->soundSystem->pause();
  paused = true;
  StudioTicks::freeze(gClock->lastTicks);
}

void Studio::resume() {
  // The clock goes on from the count it last read; the music from the
  // clock's time, to the sample.
  StudioTicks::useWall(gClock->lastTicks);
  if (gDemo->soundSystem)
    gDemo->soundSystem->resumeAt(musicFrameAt(static_cast<double>(gClock->time), options.avOffsetMs));
  paused = false;
  fpsStart = SDL_GetTicks();
  fpsFrames = 0;
}

void Studio::handleKey(const SDL_keysym& key) {
  const bool shift = (key.mod & KMOD_SHIFT) != 0;
  switch (key.sym) {
    case SDLK_ESCAPE:
      exit(0);
    case SDLK_SPACE:
      if (paused)
        resume();
      else
        pause();
      break;
    case SDLK_LEFT:
      seekTo(shownClock.time - (shift ? BarSeconds : StepSeconds));
      break;
    case SDLK_RIGHT: {
      // At the end it stays: the frame a step on is the one on screen.
      const double target = shownClock.time + (shift ? BarSeconds : StepSeconds);
      if (gridTimes[targetFrame(target)] > shownClock.time) seekTo(target);
      break;
    }
    case SDLK_HOME:
      seekTo(0.0);
      break;
    case SDLK_LEFTBRACKET:
      loopIn = shownClock.time;
      if (loopOn) swapMarksIfReversed();
      break;
    case SDLK_RIGHTBRACKET:
      loopOut = shownClock.time;
      if (loopOn) swapMarksIfReversed();
      break;
    case SDLK_l:
      loopOn = !loopOn;
      if (loopOn) swapMarksIfReversed();
      break;
    case SDLK_r:
      pollShaders(true);
      break;
    case SDLK_h:
      overlay = !overlay;
      break;
    default:
      break;
  }
}

void Studio::takeEvents() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    if (event.type == SDL_QUIT) exit(0);
    if (event.type != SDL_KEYDOWN) continue;
    if (event.key.keysym.sym == SDLK_ESCAPE) exit(0);
    pendingKeys.push_back(event.key.keysym);
  }
}

void Studio::handleEvents() {
  takeEvents();
  // A key may seek, and keys pressed during that seek queue up behind it.
  while (!pendingKeys.empty()) {
    const SDL_keysym key = pendingKeys.front();
    pendingKeys.pop_front();
    handleKey(key);
  }
}

void Studio::pollShaders(bool now) {
  const uint32_t ticks = SDL_GetTicks();
  if (!now && ticks - lastPoll < ShaderPollMs) return;
  lastPoll = ticks;
  const bool rebuilt = now ? shaders->reloadAll() : shaders->poll();
  // Playing, the next frame shows it; paused, the held frame is drawn again.
  if (rebuilt && paused) redrawHeld();
}

void Studio::redrawHeld() {
  // As the frame on screen rendered, with time standing still: frameDelta 0
  // and no beat flags leave every render-time animation where it was, and a
  // render draws no rand(). The clock and the beat counters are put back, so
  // the show goes on exactly as without the redraw.
  const DemoClock after = *gClock;
  const uint32_t halfBeats = gHalfBeatCount, beats = gBeatCount;
  *gClock = shownClock;
  gClock->frameDelta = 0.0f;
  gClock->beatFlags = 0;
  StudioTicks::freeze(shownClock.lastTicks);
  renderFrame();
  held.keep();
  *gClock = after;
  gHalfBeatCount = halfBeats;
  gBeatCount = beats;
  StudioTicks::freeze(after.lastTicks);
}

void Studio::run() {
  // From frame 0 on the capture's grid: the same frame, in the same state,
  // as `afterglow-capture --fps 60 --at` gives for this time.
  StudioTicks::useGrid(0, SeekFps, 0);
  gClock->ticks = StudioTicks::read;
  seek(std::min(nearestFrame(SeekFps, options.from), lastShown), true, options.from);
  holdOrPlay();

  for (;;) {
    handleEvents();
    pollShaders(false);
    if (paused) {
      // The held frame never goes through renderFrame, where a window
      // destroyed by another client is noticed.
      checkWindow();
      held.show();
      present();
      SDL_Delay(PausedFrameMs);
      continue;
    }
    if (looping()) {
      // Turning back before a frame that starts at or past the out mark,
      // and never letting the clock step past it (a slow frame would carry
      // it over the show's end): a loop of a millisecond holds one frame.
      if (gClock->time >= loopEnd()) {
        rewindTo(loopIn);
        continue;
      }
      const double left = (loopEnd() - static_cast<double>(gClock->time)) * 1000.0;
      StudioTicks::limitWall(gClock->lastTicks + static_cast<uint32_t>(std::ceil(left)));
    } else {
      StudioTicks::liftLimit();
    }
    runShowFrame(true);
    present();
    ++fpsFrames;
    const uint32_t now = SDL_GetTicks();
    if (now - fpsStart >= FpsWindowMs) {
      fps = fpsFrames * 1000.0 / (now - fpsStart);
      fpsStart = now;
      fpsFrames = 0;
    }
  }
}

}  // namespace

void runStudio(const DemoOptions& options) {
  // No loading-bar frames: the same GL calls under the rasterizer discard, as
  // the capture makes them, so the studio starts without the sweep. No
  // warm-up either, for the same reason (it changes no frame, only when
  // llvmpipe builds its shader variants: the first frames played may stutter).
  setLoadingBarHidden(true);
  ProductionStart start;
  start.warmUp = false;
  start.fullscreen = options.fullscreen;
  startProduction(start);
  Studio studio(options);
  studio.run();
}
