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

}  // namespace

uint32_t StudioTicks::read() {
  switch (gMode) {
    case Mode::Grid:
      return gBase + gridTicks(gFps, gReads++);
    case Mode::Wall:
      // Unsigned: a wrap of SDL's counter still gives the elapsed count.
      return gBase + (SDL_GetTicks() - gWallStart);
    case Mode::Frozen:
      break;
  }
  return gBase;
}

void StudioTicks::useGrid(uint32_t base, double fps, uint64_t firstRead) {
  gMode = Mode::Grid;
  gBase = base;
  gFps = fps;
  gReads = firstRead;
}

void StudioTicks::useWall(uint32_t base) {
  gMode = Mode::Wall;
  gBase = base;
  gWallStart = SDL_GetTicks();
}

void StudioTicks::freeze(uint32_t ticks) {
  gMode = Mode::Frozen;
  gBase = ticks;
}
