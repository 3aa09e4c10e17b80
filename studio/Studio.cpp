#include "studio/Studio.h"

#include <GL/glew.h>
#include <SDL/SDL.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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

class Studio {
 public:
  explicit Studio(const DemoOptions& options);
  [[noreturn]] void run();

 private:
  // One frame of the show. A shown one is drawn and kept; the others are
  // advanced under the rasterizer discard: every update and GL call, no pixel.
  void runShowFrame(bool shown);
  void present();
  // `frames` frames advanced, then one shown. From the start, the first of
  // them is drawn in full, as in the capture: it fills the render targets'
  // letterbox bands, which later frames never clear and the blurs sample.
  void seek(uint64_t frames, bool fromStart, double target);
  void seekTo(double target);
  [[noreturn]] void restartAt(double target);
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
  // GL_RASTERIZER_DISCARD is there: frames on a seek's way are advanced
  // without pixels rather than drawn.
  bool discardAvailable = false;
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
};

Studio::Studio(const DemoOptions& o)
    : options(o), paused(o.paused), overlay(o.overlay), loopIn(o.loopIn), loopOut(o.loopOut), loopOn(o.loop) {
  discardAvailable = rasterizerDiscardAvailable();
  if (!discardAvailable)
    fprintf(stderr, "Studio: no GL_RASTERIZER_DISCARD here, so a seek draws every frame on its way (slower)\n");
  shaders = new ShaderWatch(gShaders);
  lastPoll = SDL_GetTicks();
}

void Studio::runShowFrame(bool shown) {
  if (!shown && discardAvailable) {
    advanceFrameWithoutPixels();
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
  return f;
}

void Studio::present() {
  if (overlay || seekDone >= 0.0) drawStudioOverlay(facts());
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
    held.show();
    present();
  }
  seekDone = -1.0;
  runShowFrame(true);
  present();
}

void Studio::seekTo(double target) {
  target = std::min(std::max(target, 0.0), LatestTarget);
  if (target < shownClock.time) restartAt(target);
  // Forward: the running show goes on, on a grid from where its clock is.
  const double next = gClock->time;
  const uint64_t frames = target > next ? nearestFrame(SeekFps, target - next) : 0;
  StudioTicks::useGrid(gClock->lastTicks, SeekFps, 1);
  seek(frames, false, target);
  if (paused)
    StudioTicks::freeze(gClock->lastTicks);
  else
    resume();
}

void Studio::restartAt(double target) {
  // The options it was started with, with the studio's state now: through
  // the options' own table, so an option added there comes along.
  DemoOptions state = options;
  state.from = target;
  state.paused = paused;
  state.overlay = overlay;
  state.loopIn = loopIn;
  state.loopOut = loopOut;
  state.loop = loopOn;
  std::vector<std::string> args = demoArguments(state);
  args.insert(args.begin(), program_invocation_name);
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(&a[0]);
  argv.push_back(nullptr);
  fflush(stdout);
  fflush(stderr);
  // exec runs no atexit handler: the window and the sound device go now.
  SDL_Quit();
  execv("/proc/self/exe", argv.data());
  fprintf(stderr, "Error: cannot start the studio again for the seek back to %s s: %s (start it with --from)\n",
          exactNumberText(target).c_str(), strerror(errno));
  exit(1);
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
    case SDLK_RIGHT:
      seekTo(shownClock.time + (shift ? BarSeconds : StepSeconds));
      break;
    case SDLK_HOME:
      seekTo(0.0);
      break;
    case SDLK_LEFTBRACKET:
      loopIn = shownClock.time;
      break;
    case SDLK_RIGHTBRACKET:
      loopOut = shownClock.time;
      break;
    case SDLK_l:
      loopOn = !loopOn;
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
  const std::vector<float> times = clockTimesOnGrid(SeekFps);
  const uint64_t lastShown = times.size() - 2;
  seek(std::min(nearestFrame(SeekFps, options.from), lastShown), true, options.from);
  if (paused)
    StudioTicks::freeze(gClock->lastTicks);
  else
    resume();

  for (;;) {
    handleEvents();
    pollShaders(false);
    if (paused) {
      held.show();
      present();
      SDL_Delay(PausedFrameMs);
      continue;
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
    if (loopOn && loopIn >= 0.0 && loopOut > loopIn && shownClock.time >= loopOut) restartAt(loopIn);
  }
}

}  // namespace

void runStudio(const DemoOptions& options) {
  // No loading-bar frames: the same GL calls under the rasterizer discard, as
  // the capture makes them, so a restart for a seek back costs no sweep. No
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
