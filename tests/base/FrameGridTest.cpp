#include "base/FrameGrid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "runtime/DemoClock.h"

namespace {

TEST(FrameGrid, StepsAreWholeMillisecondsWhoseTotalNeverDrifts) {
  const double rates[] = {30.0, 60.0, 7.0, 29.97, 144.0};
  for (double fps : rates) {
    setVirtualFps(fps);
    uint32_t previous = virtualTicks();
    EXPECT_EQ(previous, 0u) << fps;
    const uint32_t shortStep = static_cast<uint32_t>(std::floor(1000.0 / fps));
    const uint64_t frames = static_cast<uint64_t>(std::ceil(180.0 * fps));
    for (uint64_t n = 1; n <= frames; ++n) {
      uint32_t now = virtualTicks();
      uint32_t step = now - previous;
      ASSERT_TRUE(step == shortStep || step == shortStep + 1) << fps << " fps, frame " << n << ": step " << step;
      // The running total stays within one millisecond below n / fps.
      double exact = n * 1000.0 / fps;
      ASSERT_LE(now, exact + 1e-6) << fps << " fps, frame " << n;
      ASSERT_GT(now, exact - 1.0) << fps << " fps, frame " << n;
      previous = now;
    }
  }
}

// Where n * 1000 / fps is a whole millisecond, the frame lands on it even
// when the double quotient falls just short: 7 * 1000 / 0.07 is
// 99999.99999999999 and 33 * 1000 / 1.1 is 29999.999999999996. Floored as
// they are, those frames would render a millisecond early, and a still asked
// for at 100 s would be the frame after.
TEST(FrameGrid, ProductsJustShortOfAMillisecondInDoubleLandOnIt) {
  struct Case {
    double fps;
    uint64_t frame;
    uint32_t ms;
  } cases[] = {
      {0.07, 7, 100000}, {1.1, 33, 30000}, {1.1, 110, 100000}, {1.1, 132, 120000}, {30.0, 3, 100}, {30.0, 5400, 180000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.fps << " fps, frame " << c.frame);
    EXPECT_EQ(gridTicks(c.fps, c.frame), c.ms);
    EXPECT_LT(gridTicks(c.fps, c.frame - 1), c.ms);
    EXPECT_EQ(firstFrameFrom(c.fps, c.ms / 1000.0), c.frame);
    EXPECT_EQ(nearestFrame(c.fps, c.ms / 1000.0), c.frame);
  }
}

TEST(FrameGrid, TheClockAdvancesByTheGridThroughItsSeam) {
  setVirtualFps(30.0);
  DemoClock clock;
  clock.ticks = virtualTicks;
  clock.start();
  EXPECT_EQ(clock.lastTicks, 0u);
  for (int n = 1; n <= 300; ++n) {
    clock.advance();
    ASSERT_EQ(clock.lastTicks, gridTicks(30.0, n)) << n;
  }
  EXPECT_EQ(clock.lastTicks, 10000u);
  EXPECT_NEAR(clock.time, 10.0f, 1e-3f);
}

TEST(FrameGrid, TheGridTimesAreTheClocksOwnSumUpToTheEndOfTheShow) {
  // The clock itself on the same tick seam: every frame's time must match,
  // and the replay must stop exactly where the clock's next advance passes
  // 180 s (running that advance here would end the test process).
  for (double fps : {30.0, 7.0, 29.97, 0.5}) {
    std::vector<float> times = clockTimesOnGrid(fps);
    ASSERT_GE(times.size(), 2u);
    setVirtualFps(fps);
    gHalfBeatCount = gBeatCount = 0;
    DemoClock clock;
    clock.ticks = virtualTicks;
    clock.start();
    for (size_t n = 0; n < times.size(); ++n) {
      ASSERT_EQ(clock.time, times[n]) << fps << " fps, frame " << n;
      ASSERT_LE(clock.time, DemoEndTime) << fps << " fps, frame " << n;
      if (n + 1 < times.size()) clock.advance();
    }
    const uint32_t next = gridTicks(fps, times.size()) - clock.lastTicks;
    EXPECT_GT(clock.time + clockStep(next, 1.0f), DemoEndTime) << fps << " fps";
  }
  gHalfBeatCount = gBeatCount = 0;
}

struct GridCase {
  double fps;
  double seconds;
  uint64_t first;    // first frame at or after the time
  uint64_t nearest;  // frame nearest to it
};

TEST(FrameGrid, FramesAreFoundOnTheMillisecondGrid) {
  const GridCase cases[] = {
      {30.0, 0.0, 0, 0},          // the show's first frame
      {30.0, 0.1, 3, 3},          // exactly on frame 3 (100 ms)
      {30.0, 0.05, 2, 2},         // 66 ms is 16 ms away, 33 ms is 17
      {30.0, 170.0, 5100, 5100},  // on the grid
      {30.0, 170.01, 5101, 5100},
      {4.0, 22.15, 89, 89},       // 22.25 s is nearer than 22.0 s
      {4.0, 22.1, 89, 88},
      {7.0, 1.0, 7, 7},           // 1000 ms exactly after seven uneven steps
      {7.0, 0.999, 7, 7},
  };
  for (const GridCase& c : cases) {
    EXPECT_EQ(firstFrameFrom(c.fps, c.seconds), c.first) << c.fps << " fps at " << c.seconds;
    EXPECT_EQ(nearestFrame(c.fps, c.seconds), c.nearest) << c.fps << " fps at " << c.seconds;
  }
}

}  // namespace
