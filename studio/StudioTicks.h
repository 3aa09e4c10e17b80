// The studio's tick source for the demo clock: the 60 fps frame grid while a
// seek runs (the capture's grid, so a seek from 0 gives the capture's frames),
// the wall clock while the show plays, and one fixed count while a frame is
// drawn again. Switching never jumps: each mode starts from the count the
// clock last read.
// It does not run frames or know about pausing: a paused show simply reads
// no ticks.
#pragma once

#include <cstdint>

class StudioTicks {
 public:
  // The clock's tick source while the studio runs.
  static uint32_t read();

  // Read number k from now answers base + gridTicks(fps, firstRead + k).
  static void useGrid(uint32_t base, double fps, uint64_t firstRead);
  // Reads answer base plus the wall milliseconds since this call.
  static void useWall(uint32_t base);
  // Every read answers `ticks`.
  static void freeze(uint32_t ticks);
  // Wall reads answer at most `ticks` (a loop's out mark: the clock must not
  // run past it, nor past the show's end, however long a frame takes), until
  // the next mode is chosen or the limit is lifted.
  static void limitWall(uint32_t ticks);
  static void liftLimit();
};
