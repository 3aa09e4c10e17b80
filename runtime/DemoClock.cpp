#include "runtime/DemoClock.h"

#include <SDL/SDL.h>

#include "base/FrameGrid.h"
#include "base/ShowEnd.h"

DemoClock* gClock = nullptr;
uint32_t gHalfBeatCount = 0;
uint32_t gBeatCount = 0;

static uint32_t sdlTicks() { return SDL_GetTicks(); }

DemoClock::DemoClock() : ticks(sdlTicks) {}

void DemoClock::start() {
  uint32_t now = ticks();
  startTicks = static_cast<float>(now);
  lastTicks = now;
}

void DemoClock::addSyncEvent(float eventTime, int32_t flags, float value) {
  syncEvents.push_back(SyncEvent{eventTime, flags, true, value});
}

void DemoClock::advance() {
  beatFlags = 0;

  // Unsigned subtraction: a wrap of the 32-bit counter still yields the true
  // elapsed count. Converted as unsigned so it never goes negative.
  uint32_t now = ticks();
  uint32_t elapsed = now - lastTicks;
  frameDelta = clockStep(elapsed, speed);
  lastTicks = now;

  syncValue = 0.0f;
  halfBeatTimer += frameDelta;
  fpsTimer += frameDelta / speed;

  // Compared against the time of the frame just rendered (not yet advanced),
  // so an event at 0.0 s fires in the very first advance.
  for (SyncEvent& e : syncEvents) {
    if (e.armed && e.time <= time) {
      beatFlags |= e.flags;
      e.armed = false;
      syncValue += e.value;
    }
  }

  // At most one half-beat per advance: a long frame leaves the remainder in
  // the timer and the grid catches up over the following frames.
  if (halfBeatLength <= halfBeatTimer) {
    beatFlags |= BeatFlagHalfBeat;
    gHalfBeatCount += 1;
    if (gHalfBeatCount >= 2) {
      beatFlags |= BeatFlagBeat;
      gBeatCount += 1;
      gHalfBeatCount = 0;
    }
    halfBeatTimer -= halfBeatLength;
  }

  // Tests the whole flag word, so a sync event carrying the beat bit can
  // produce a bar as well.
  if ((beatFlags & BeatFlagBeat) && (gBeatCount & 3u) == 0) beatFlags |= BeatFlagBar;

  fpsFrames += 1;
  if (fpsFrames > 30) {
    fps = static_cast<float>(fpsFrames) / fpsTimer;
    fpsFrames = 0;
    fpsTimer = 0.0f;
  }

  time = time + frameDelta;
  if (time > DemoEndTime) endShow();
}
