#include "tools/capture/VirtualTicks.h"

#include <cmath>

static double gVirtualFps = 60.0;
static uint64_t gReads = 0;

void setVirtualFps(double fps) {
  gVirtualFps = fps;
  gReads = 0;
}

uint32_t virtualTicksAt(uint64_t reads) {
  // The epsilon keeps exact products whole (3 * 1000 / 30 must give 100, not
  // 99.99999) and is far below one millisecond for any read count of a show.
  return static_cast<uint32_t>(std::floor(static_cast<double>(reads) * 1000.0 / gVirtualFps + 1e-7));
}

uint32_t virtualTicks() { return virtualTicksAt(gReads++); }

uint64_t firstFrameFrom(double seconds) {
  // Start below the answer and walk up: the grid is in whole milliseconds, so
  // a guess from seconds * fps alone can be one frame off either way.
  double guess = std::floor(seconds * gVirtualFps) - 1.0;
  uint64_t n = guess > 0.0 ? static_cast<uint64_t>(guess) : 0;
  while (virtualTicksAt(n) < seconds * 1000.0 - 1e-6) ++n;
  return n;
}

uint64_t nearestFrame(double seconds) {
  uint64_t after = firstFrameFrom(seconds);
  if (after == 0) return 0;
  double before = seconds * 1000.0 - virtualTicksAt(after - 1);
  double past = virtualTicksAt(after) - seconds * 1000.0;
  return before <= past ? after - 1 : after;
}
