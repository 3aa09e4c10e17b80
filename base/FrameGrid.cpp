#include "base/FrameGrid.h"

#include <cmath>

#include "base/ShowTiming.h"

static double gVirtualFps = 60.0;
static uint64_t gReads = 0;

void setVirtualFps(double fps) {
  gVirtualFps = fps;
  gReads = 0;
}

uint32_t gridTicks(double fps, uint64_t reads) {
  // The epsilon keeps exact products whole (3 * 1000 / 30 must give 100, not
  // 99.99999) and is far below one millisecond for any read count of a show.
  return static_cast<uint32_t>(std::floor(static_cast<double>(reads) * 1000.0 / fps + 1e-7));
}

uint32_t virtualTicksAt(uint64_t reads) { return gridTicks(gVirtualFps, reads); }

uint32_t virtualTicks() { return gridTicks(gVirtualFps, gReads++); }

uint64_t firstFrameFrom(double fps, double seconds) {
  // Start below the answer and walk up: the grid is in whole milliseconds, so
  // a guess from seconds * fps alone can be one frame off either way.
  double guess = std::floor(seconds * fps) - 1.0;
  uint64_t n = guess > 0.0 ? static_cast<uint64_t>(guess) : 0;
  while (gridTicks(fps, n) < seconds * 1000.0 - 1e-6) ++n;
  return n;
}

uint64_t nearestFrame(double fps, double seconds) {
  uint64_t after = firstFrameFrom(fps, seconds);
  if (after == 0) return 0;
  double before = seconds * 1000.0 - gridTicks(fps, after - 1);
  double past = gridTicks(fps, after) - seconds * 1000.0;
  return before <= past ? after - 1 : after;
}

std::vector<float> clockTimesOnGrid(double fps) {
  // Read for read what DemoClock::advance sums on the same grid.
  std::vector<float> times;
  float time = 0.0f;
  for (uint64_t n = 0;; ++n) {
    times.push_back(time);
    time = time + clockStep(gridTicks(fps, n + 1) - gridTicks(fps, n), 1.0f);
    if (time > DemoEndTime) break;
  }
  return times;
}
