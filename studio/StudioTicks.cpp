#include "studio/StudioTicks.h"

#include <SDL/SDL.h>

#include "base/FrameGrid.h"

namespace {

enum class Mode { Grid, Wall, Frozen };

Mode gMode = Mode::Frozen;
uint32_t gBase = 0;
double gFps = 60.0;
uint64_t gReads = 0;
uint32_t gWallStart = 0;
bool gLimited = false;
uint32_t gLimit = 0;

}  // namespace

uint32_t StudioTicks::read() {
  switch (gMode) {
    case Mode::Grid:
      return gBase + gridTicks(gFps, gReads++);
    case Mode::Wall: {
      // Unsigned: a wrap of SDL's counter still gives the elapsed count.
      const uint32_t elapsed = SDL_GetTicks() - gWallStart;
      if (gLimited && elapsed > gLimit - gBase) return gLimit;
      return gBase + elapsed;
    }
    case Mode::Frozen:
      break;
  }
  return gBase;
}

void StudioTicks::useGrid(uint32_t base, double fps, uint64_t firstRead) {
  gLimited = false;
  gMode = Mode::Grid;
  gBase = base;
  gFps = fps;
  gReads = firstRead;
}

void StudioTicks::useWall(uint32_t base) {
  gLimited = false;
  gMode = Mode::Wall;
  gBase = base;
  gWallStart = SDL_GetTicks();
}

void StudioTicks::freeze(uint32_t ticks) {
  gLimited = false;
  gMode = Mode::Frozen;
  gBase = ticks;
}

void StudioTicks::limitWall(uint32_t ticks) {
  gLimited = true;
  // Never below what the clock has read already: time does not go back.
  gLimit = ticks < gBase ? gBase : ticks;
}

void StudioTicks::liftLimit() { gLimited = false; }
