/*
 * Runs a DemoClock on a file-wide millisecond counter, which each construction rewinds to 1000;
 * the beat counts are zeroed there too.
 */
#include "tests/support/TestClock.h"

namespace {
uint32_t virtualNow = 0;
uint32_t virtualTicks() { return virtualNow; }
}  // namespace

TestClock::TestClock() : previous_(gClock) {
  gHalfBeatCount = 0;
  gBeatCount = 0;
  clock.ticks = virtualTicks;
  virtualNow = 1000;
  clock.start();
  gClock = &clock;
}

TestClock::~TestClock() { gClock = previous_; }

void TestClock::step(uint32_t ms) {
  virtualNow += ms;
  clock.advance();
}
