// A DemoClock driven by a virtual millisecond counter, installed as gClock for
// the lifetime of the object. Tests step demo time through the tick seam, so
// frame deltas and beat flags come out exactly as the real clock makes them.
// It does not sleep and never reaches the 180 s exit unless a test steps there.
#pragma once

#include <cstdint>

#include "runtime/DemoClock.h"

class TestClock {
 public:
  TestClock();
  ~TestClock();

  // One clock advance after `ms` milliseconds: frameDelta = ms / 1000.
  void step(uint32_t ms);

  DemoClock clock;

 private:
  DemoClock* previous_;
};
