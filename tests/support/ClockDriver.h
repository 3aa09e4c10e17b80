// ClockDriver: a DemoClock on a virtual millisecond counter, published as
// gClock for the life of the driver. frame(ms) is the advance that ends a
// frame of that length, so the next update reads its frameDelta and beat
// flags exactly as in the demo. Time moves only through the tick seam, never
// by sleeping.
// It does not reset anything but the clock and the beat counters.
#pragma once

#include <cstdint>

#include "runtime/DemoClock.h"

class ClockDriver {
 public:
  ClockDriver() : previous_(gClock) {
    gHalfBeatCount = 0;
    gBeatCount = 0;
    now() = 1000;
    clock.ticks = &ClockDriver::ticks;
    clock.start();
    gClock = &clock;
  }
  ~ClockDriver() { gClock = previous_; }
  ClockDriver(const ClockDriver&) = delete;
  ClockDriver& operator=(const ClockDriver&) = delete;

  // Whole milliseconds: 1000 ms is exactly 1.0 s of frameDelta, 500 ms 0.5 s.
  void frame(uint32_t ms) {
    now() += ms;
    clock.advance();
  }

  DemoClock clock;

 private:
  static uint32_t& now() {
    static uint32_t counter = 0;
    return counter;
  }
  static uint32_t ticks() { return now(); }
  DemoClock* previous_;
};
