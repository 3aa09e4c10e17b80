// ClockDriver: a DemoClock on a virtual millisecond counter, published as
// gClock for the life of the driver. frame(ms) is the advance that ends a
// frame of that length, so the next update reads its frameDelta and beat
// flags exactly as in the demo. Time moves only through the tick seam, never
// by sleeping.
// It does not reset anything but the clock and the beat counters.
// FakeTicks is the tick seam's stand-in on its own, for tests that start and
// advance a clock by hand (the Demo's, or one of the clock tests' own).
#pragma once

#include <cstdint>

#include "runtime/DemoClock.h"

// One millisecond counter for the process: a clock whose ticks is
// FakeTicks::read sees exactly what the test last stored in now().
class FakeTicks {
 public:
  static uint32_t& now() {
    static uint32_t counter = 0;
    return counter;
  }
  static uint32_t read() { return now(); }
};

class ClockDriver {
 public:
  ClockDriver() : previous_(gClock) {
    gHalfBeatCount = 0;
    gBeatCount = 0;
    FakeTicks::now() = 1000;
    clock.ticks = FakeTicks::read;
    clock.start();
    gClock = &clock;
  }
  ~ClockDriver() { gClock = previous_; }
  ClockDriver(const ClockDriver&) = delete;
  ClockDriver& operator=(const ClockDriver&) = delete;

  // Whole milliseconds: 1000 ms is exactly 1.0 s of frameDelta, 500 ms 0.5 s.
  void frame(uint32_t ms) {
    FakeTicks::now() += ms;
    clock.advance();
  }

  DemoClock clock;

 private:
  DemoClock* previous_;
};
