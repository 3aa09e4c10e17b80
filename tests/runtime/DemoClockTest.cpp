#include "runtime/DemoClock.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "base/ShowEnd.h"
#include "tests/support/ClockDriver.h"

namespace {

// The driver starts the clock at tick 1000 with the beat counters at zero.
class DemoClockTest : public ::testing::Test {
 protected:
  // Advance by whole milliseconds.
  void step(uint32_t ms) { driver.frame(ms); }
  ClockDriver driver;
  DemoClock& clock = driver.clock;
};

// A fresh clock runs at wall speed with no flags, and its half-beats are
// 30/130 s apart: the frame that crosses 230.77 ms raises the first one and
// the one that crosses 461.54 ms the first beat. A slipped constant (a
// rounded half-beat, another tempo, a speed other than 1) moves a crossing.
TEST_F(DemoClockTest, FreshClockHalfBeatsEveryThirtyOver130Seconds) {
  EXPECT_EQ(clock.beatFlags, 0);
  EXPECT_TRUE(clock.syncEvents.empty());
  const struct {
    uint32_t ms;
    int flags;
  } frames[] = {{230, 0}, {1, BeatFlagHalfBeat}, {230, 0}, {1, BeatFlagHalfBeat | BeatFlagBeat}};
  uint32_t elapsed = 0;
  for (const auto& f : frames) {
    step(f.ms);
    elapsed += f.ms;
    EXPECT_EQ(clock.beatFlags, f.flags) << "after " << elapsed << " ms";
    EXPECT_FLOAT_EQ(clock.time, elapsed / 1000.0f);
  }
}

TEST_F(DemoClockTest, FirstAdvanceMeasuresFromStart) {
  EXPECT_EQ(clock.startTicks, 1000.0f);
  step(16);
  EXPECT_FLOAT_EQ(clock.frameDelta, 0.016f);
  EXPECT_FLOAT_EQ(clock.time, 0.016f);
  EXPECT_EQ(clock.lastTicks, 1016u);
}

TEST_F(DemoClockTest, TickWrapGivesTrueDelta) {
  FakeTicks::now() = 4294967290u;
  clock.start();
  FakeTicks::now() = 10;
  clock.advance();
  EXPECT_FLOAT_EQ(clock.frameDelta, 0.016f);
}

TEST_F(DemoClockTest, LongFrameRaisesOneHalfBeatAndKeepsTheRest) {
  step(500);
  EXPECT_EQ(clock.beatFlags, BeatFlagHalfBeat);
  EXPECT_NEAR(clock.halfBeatTimer, 0.26923f, 1e-5);
  step(1);  // short, but the remainder is still above a half-beat
  EXPECT_TRUE(clock.beatFlags & BeatFlagHalfBeat);
  EXPECT_TRUE(clock.beatFlags & BeatFlagBeat);
}

TEST_F(DemoClockTest, HalfBeatFramesGiveBeatEverySecondAndBarEveryEighth) {
  // Frames of exactly one half-beat: the timer hits the threshold each time.
  clock.halfBeatLength = 0.25f;
  int halfBeats = 0, beats = 0, bars = 0;
  for (int i = 1; i <= 32; ++i) {
    step(250);
    ASSERT_TRUE(clock.beatFlags & BeatFlagHalfBeat) << "advance " << i;
    halfBeats++;
    bool beat = clock.beatFlags & BeatFlagBeat;
    bool bar = clock.beatFlags & BeatFlagBar;
    EXPECT_EQ(beat, i % 2 == 0) << "advance " << i;
    EXPECT_EQ(bar, i % 8 == 0) << "advance " << i;
    beats += beat;
    bars += bar;
  }
  EXPECT_EQ(halfBeats, 32);
  EXPECT_EQ(beats, 16);
  EXPECT_EQ(bars, 4);
  EXPECT_EQ(gBeatCount, 16u);
}

TEST_F(DemoClockTest, FlagsLiveForOneAdvance) {
  clock.halfBeatLength = 0.25f;
  step(250);
  EXPECT_NE(clock.beatFlags, 0);
  step(10);
  EXPECT_EQ(clock.beatFlags, 0);
}

TEST_F(DemoClockTest, SyncEventFiresOnceAtFirstFrameAtOrAfterItsTime) {
  clock.addSyncEvent(0.5f, 0x100, 3.0f);
  clock.halfBeatLength = 100.0f;  // keep beat flags out of the way
  step(400);                      // rendered at t=0
  EXPECT_EQ(clock.beatFlags, 0);
  step(100);  // rendered at t=0.4
  EXPECT_EQ(clock.beatFlags, 0);
  step(100);  // rendered at t=0.5: fires
  EXPECT_EQ(clock.beatFlags, 0x100);
  EXPECT_FLOAT_EQ(clock.syncValue, 3.0f);
  EXPECT_FALSE(clock.syncEvents[0].armed);
  step(100);
  EXPECT_EQ(clock.beatFlags, 0);
  EXPECT_EQ(clock.syncValue, 0.0f);
}

TEST_F(DemoClockTest, EventAtZeroFiresInFirstAdvance) {
  clock.addSyncEvent(0.0f, SyncFlagPost, 0.98f);
  step(16);
  EXPECT_TRUE(clock.beatFlags & SyncFlagPost);
  EXPECT_FLOAT_EQ(clock.syncValue, 0.98f);
}

TEST_F(DemoClockTest, SimultaneousEventsOrFlagsAndSumValues) {
  clock.addSyncEvent(0.0f, 0x10, 0.5f);
  clock.addSyncEvent(0.0f, 0x100, 0.25f);
  step(16);
  EXPECT_EQ(clock.beatFlags & 0x110, 0x110);
  EXPECT_FLOAT_EQ(clock.syncValue, 0.75f);
}

TEST_F(DemoClockTest, SyncEventCarryingBeatBitCanMakeABar) {
  // beatCount 0 is a multiple of four, so a beat bit from an event is a bar.
  clock.addSyncEvent(0.0f, BeatFlagBeat, 0.0f);
  step(16);
  EXPECT_TRUE(clock.beatFlags & BeatFlagBar);
}

// The rate is measured over windows of 31 advances on wall time: frames of
// unequal length are summed, not one of them taken for all, the speed's
// scaling of demo time is taken out again, and each window starts afresh.
TEST_F(DemoClockTest, FpsIsMeasuredOverWindowsOf31AdvancesOfWallTime) {
  clock.speed = 2.0f;
  float wallSeconds = 0.0f;
  for (int i = 0; i < 30; ++i) {
    const uint32_t ms = 10 + static_cast<uint32_t>(i % 3) * 15;  // 10, 25, 40 ms
    step(ms);
    wallSeconds += ms * 0.001f;
    ASSERT_EQ(clock.fps, 0.0f) << "set before the window is full, after " << i + 1;
  }
  step(40);
  wallSeconds += 0.04f;
  EXPECT_NEAR(clock.fps, 31.0f / wallSeconds, 1e-3f);
  EXPECT_NEAR(clock.time, 2.0f * wallSeconds, 1e-4f) << "demo time runs at the speed";
  // The second window knows nothing of the first.
  for (int i = 0; i < 31; ++i) step(50);
  EXPECT_NEAR(clock.fps, 20.0f, 1e-3f);
}

TEST_F(DemoClockTest, ExactlyEndTimeDoesNotEnd) {
  clock.time = 179.0f;
  step(1000);
  EXPECT_EQ(clock.time, 180.0f);
}

TEST_F(DemoClockTest, FirstTimeAboveEndExitsWithZero) {
  EXPECT_EXIT(
      {
        clock.time = 179.99f;
        step(20);
      },
      ::testing::ExitedWithCode(0), "");
}

// The capture finishes its files in its own end: the clock must reach it,
// once, and only past the end.
TEST_F(DemoClockTest, EndPassesThroughTheInstalledEnd) {
  EXPECT_EXIT(
      {
        setShowEnd([] { _exit(7); });
        clock.time = 179.0f;
        step(1000);
        if (clock.time != 180.0f) _exit(4);
        step(20);
        _exit(3);
      },
      ::testing::ExitedWithCode(7), "");
}

}  // namespace
