// The animator kinds driven frame by frame through the clock's tick seam:
// each frame(ms) is the advance that ends a frame, the update after it reads
// that frame's delta and beat flags, as in the demo loop.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "animation/Alternator.h"
#include "animation/Combine.h"
#include "animation/HouseScale.h"
#include "animation/Move.h"
#include "animation/Rotate.h"
#include "animation/Scale.h"
#include "animation/Shaker.h"
#include "animation/StaticRotation.h"
#include "animation/Translation.h"
#include "tests/support/ClockDriver.h"

namespace {

const float Pi = 3.14159265f;

bool isIdentity(const float* m) {
  for (int i = 0; i < 16; ++i)
    if (m[i] != ((i % 5 == 0) ? 1.0f : 0.0f)) return false;
  return true;
}

Vector3 transformOrigin(const float* m) { return Vector3{m[12], m[13], m[14]}; }

Vector3 transformPoint(const float* m, float x, float y, float z) {
  return Vector3{m[0] * x + m[4] * y + m[8] * z + m[12], m[1] * x + m[5] * y + m[9] * z + m[13],
                 m[2] * x + m[6] * y + m[10] * z + m[14], 1.0f};
}

class AnimatorTest : public ::testing::Test {
 protected:
  ClockDriver driver;
  DemoClock& clock = driver.clock;
};

TEST_F(AnimatorTest, NewTransformationsHandOutIdentityOrTheirConstant) {
  Move move(1, 0, 0, 1, 3);
  RotateY rotate(1.0f, false);
  HouseScale house(2.0f, 0.4f);
  Translation a(1, 2, 3), b(4, 5, 6);
  Alternator alternator(&a, &b, BeatFlagBar, 0.5f);
  Combine combine(&a, &b);
  EXPECT_TRUE(isIdentity(move.matrix()));
  EXPECT_TRUE(isIdentity(rotate.matrix()));
  EXPECT_TRUE(isIdentity(house.matrix()));
  EXPECT_TRUE(isIdentity(combine.matrix()));
  // The alternator shows its first branch from the start.
  EXPECT_EQ(alternator.matrix(), a.matrix());

  Scale scale(2, 3, 4);
  EXPECT_EQ(scale.matrix()[0], 2.0f);
  EXPECT_EQ(scale.matrix()[5], 3.0f);
  EXPECT_EQ(scale.matrix()[10], 4.0f);
  EXPECT_EQ(a.matrix()[12], 1.0f);
  EXPECT_EQ(a.matrix()[13], 2.0f);
  EXPECT_EQ(a.matrix()[14], 3.0f);
  float copy[16];
  EXPECT_EQ(a.copyMatrix(copy), copy);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(copy[i], a.matrix()[i]);

  // Constant kinds keep their matrix through updates.
  driver.frame(100);
  scale.update();
  a.update();
  EXPECT_EQ(scale.matrix()[5], 3.0f);
  EXPECT_EQ(a.matrix()[13], 2.0f);
}

TEST_F(AnimatorTest, StaticRotationTurnsClockwiseAndTakesItsAxisByValue) {
  Vector3 axis{0.0f, 0.0f, 3.0f};
  StaticRotation rotation(Pi / 2, axis);
  EXPECT_EQ(axis.z, 3.0f);
  Vector3 p = transformPoint(rotation.matrix(), 1, 0, 0);
  EXPECT_NEAR(p.x, 0.0f, 1e-6f);
  EXPECT_NEAR(p.y, -1.0f, 1e-6f);
}

TEST_F(AnimatorTest, MoveTravelsSpeedTimesDirectionPerSecond) {
  Move move(0, 1, 0, 1, 24);
  for (int i = 0; i < 5; ++i) {
    driver.frame(100);
    move.update();
  }
  EXPECT_NEAR(move.matrix()[13], 12.0f, 1e-4f);
  EXPECT_EQ(move.matrix()[12], 0.0f);
  EXPECT_EQ(move.matrix()[0], 1.0f);

  // A frame of zero length moves nothing.
  driver.frame(0);
  float before = move.matrix()[13];
  move.update();
  EXPECT_EQ(move.matrix()[13], before);
}

TEST_F(AnimatorTest, ContinuousRotationIgnoresBeats) {
  RotateZ rotate(Pi / 2, false);
  int beats = 0;
  for (int i = 0; i < 50; ++i) {
    driver.frame(20);
    beats += (clock.beatFlags & BeatFlagBeat) ? 1 : 0;
    rotate.update();
  }
  ASSERT_GE(beats, 2);
  float expected[16];
  rotationZ(expected, Pi / 2);
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(rotate.matrix()[i], expected[i], 1e-5f);
}

TEST_F(AnimatorTest, PausingRotationStopsOnOneBeatAndResumesOnTheNext) {
  // A beat in the very first frame (a sync event carrying the beat bit at 0 s).
  clock.addSyncEvent(0.0f, BeatFlagBeat, 0.0f);
  RotateX rotate(1.0f, true);
  driver.frame(10);
  ASSERT_TRUE(clock.beatFlags & BeatFlagBeat);
  rotate.update();
  EXPECT_FALSE(rotate.running);
  EXPECT_EQ(rotate.angle, 0.0f);

  // Frames until the first real beat (about 0.46 s): standing still.
  while (!(clock.beatFlags & BeatFlagBeat) || clock.time < 0.1f) {
    EXPECT_EQ(rotate.angle, 0.0f) << "at " << clock.time;
    driver.frame(10);
    rotate.update();
  }
  // The beat frame itself resumes and already turns.
  EXPECT_TRUE(rotate.running);
  EXPECT_NEAR(rotate.angle, 0.01f, 1e-6f);
  float expected[16];
  rotationX(expected, rotate.angle);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(rotate.matrix()[i], expected[i]);

  // Turning through to the next beat, which pauses it again.
  float last = rotate.angle;
  do {
    driver.frame(10);
    rotate.update();
    if (rotate.running) {
      EXPECT_GT(rotate.angle, last);
      last = rotate.angle;
    }
  } while (!(clock.beatFlags & BeatFlagBeat));
  EXPECT_FALSE(rotate.running);
  EXPECT_EQ(rotate.angle, last);
}

TEST_F(AnimatorTest, BeatTogglesEvenInAFrameOfZeroLength) {
  clock.addSyncEvent(0.0f, BeatFlagBeat, 0.0f);
  RotateY rotate(1.0f, true);
  driver.frame(0);
  rotate.update();
  EXPECT_FALSE(rotate.running);
}

class AlternatorTest : public AnimatorTest {
 protected:
  // Frames of 0.2 s: the hold of 0.5 s ends in the third frame after the
  // event (timer 0, 0.2, 0.4, 0.6), with no float ambiguity at the boundary.
  void frame() {
    driver.frame(200);
    alternator.update();
  }
  Move first{1, 0, 0, 1, 1};
  Move second{0, 1, 0, 1, 1};
  Alternator alternator{&first, &second, BeatFlagBar, 0.5f};
};

TEST_F(AlternatorTest, ShowsSecondForTheHoldAfterAnEventThenResumesFirst) {
  clock.addSyncEvent(0.3f, BeatFlagBar, 0.0f);  // fires in the third advance
  frame();
  frame();
  EXPECT_NEAR(first.matrix()[12], 0.4f, 1e-6f);
  EXPECT_EQ(alternator.matrix(), first.matrix());

  frame();  // the event frame: the second branch is advanced and shown
  ASSERT_TRUE(clock.beatFlags & BeatFlagBar);
  EXPECT_EQ(alternator.matrix(), second.matrix());
  EXPECT_NEAR(second.matrix()[13], 0.2f, 1e-6f);
  frame();
  frame();
  EXPECT_EQ(alternator.matrix(), second.matrix());
  EXPECT_NEAR(second.matrix()[13], 0.6f, 1e-6f);
  EXPECT_NEAR(first.matrix()[12], 0.4f, 1e-6f) << "the hidden branch stands still";

  frame();  // timer 0.6 > 0.5
  EXPECT_EQ(alternator.matrix(), first.matrix());
  EXPECT_NEAR(first.matrix()[12], 0.6f, 1e-6f) << "continues from where it stopped";
  EXPECT_NEAR(second.matrix()[13], 0.6f, 1e-6f);

  float copy[16];
  EXPECT_EQ(alternator.copyMatrix(copy), copy);
  EXPECT_EQ(copy[12], first.matrix()[12]);
}

TEST_F(AlternatorTest, AnEventDuringTheHoldRestartsIt) {
  clock.addSyncEvent(0.0f, BeatFlagBar, 0.0f);
  clock.addSyncEvent(0.5f, BeatFlagBar, 0.0f);  // fires in the fourth advance
  frame();
  EXPECT_EQ(alternator.matrix(), second.matrix());
  frame();
  frame();
  frame();  // restarted here (timer would have been 0.6)
  EXPECT_EQ(alternator.matrix(), second.matrix());
  frame();
  frame();
  EXPECT_EQ(alternator.matrix(), second.matrix());
  frame();
  EXPECT_EQ(alternator.matrix(), first.matrix());
}

TEST_F(AlternatorTest, EventsOutsideTheMaskAndZeroLengthFrames) {
  // No beat bit: at beat count 0 a sync event carrying it also raises a bar.
  clock.addSyncEvent(0.0f, BeatFlagHalfBeat | SyncFlagPost | SyncFlagCameraSwitch, 0.0f);
  frame();
  EXPECT_EQ(alternator.matrix(), first.matrix());

  // The switch happens even when no time passes.
  clock.addSyncEvent(0.0f, BeatFlagBar, 0.0f);
  driver.frame(0);
  alternator.update();
  EXPECT_EQ(alternator.matrix(), second.matrix());
}

TEST_F(AnimatorTest, OneWaySwitchHoldsForTheRestOfTheShow) {
  Translation a(1, 0, 0), b(2, 0, 0);
  Alternator alternator(&a, &b, SyncFlagCameraSwitch, 300.0f);
  clock.addSyncEvent(90.0f, SyncFlagCameraSwitch, 0.0f);
  bool switched = false;
  while (clock.time < 179.0f) {
    driver.frame(500);
    alternator.update();
    if (clock.time > 90.6f) {
      switched = true;
      ASSERT_EQ(alternator.matrix(), b.matrix()) << "at " << clock.time;
    } else if (clock.time < 90.0f) {
      ASSERT_EQ(alternator.matrix(), a.matrix()) << "at " << clock.time;
    }
  }
  EXPECT_TRUE(switched);
}

TEST_F(AnimatorTest, ShakerJittersOnOneSideOfOriginAtMostOncePerInterval) {
  srand(1337);
  float draws[3];
  for (float& d : draws) d = (rand() % 1000) / 1000.0f;
  srand(1337);
  Shaker shaker(0, 100, 0, 0.05f, 5);
  // The constructor shakes once, drawing x, then y, then z.
  EXPECT_NEAR(shaker.matrix()[12], draws[0] * 5.0f, 1e-5f);
  EXPECT_NEAR(shaker.matrix()[13], 100.0f + draws[1] * 5.0f, 1e-4f);
  EXPECT_NEAR(shaker.matrix()[14], draws[2] * 5.0f, 1e-5f);

  // 16 ms frames: the timer passes 0.05 s every fourth frame.
  int changes = 0, framesSinceChange = 0;
  float last = shaker.matrix()[12] + shaker.matrix()[13] * 7 + shaker.matrix()[14] * 13;
  for (int i = 0; i < 400; ++i) {
    driver.frame(16);
    shaker.update();
    const float* m = shaker.matrix();
    EXPECT_GE(m[12], 0.0f);
    EXPECT_LT(m[12], 5.0f);
    EXPECT_GE(m[13], 100.0f);
    EXPECT_LT(m[13], 105.0f);
    EXPECT_GE(m[14], 0.0f);
    EXPECT_LT(m[14], 5.0f);
    float now = m[12] + m[13] * 7 + m[14] * 13;
    ++framesSinceChange;
    if (now != last) {
      ++changes;
      EXPECT_EQ(framesSinceChange, 4);
      framesSinceChange = 0;
      last = now;
    }
  }
  EXPECT_GE(changes, 95);

  // One long frame shakes once, not once per elapsed interval.
  srand(7);
  int expected = rand() % 1000;
  srand(7);
  driver.frame(1000);
  shaker.update();
  EXPECT_NEAR(shaker.matrix()[12], expected / 1000.0f * 5.0f, 1e-5f);
  EXPECT_EQ(shaker.timer, 0.0f);
}

TEST_F(AnimatorTest, HouseScaleGrowsAtOneOverPeriodSquaredThenTremblesAndStays) {
  srand(1337);
  HouseScale house(2.0f, 0.4f);
  driver.frame(10);
  house.update();
  // The first update trembles once around 0.0625.
  EXPECT_NEAR(house.matrix()[5], 0.0625f, 0.1f + 1e-6f);
  EXPECT_EQ(house.matrix()[0], 1.0f);
  EXPECT_EQ(house.matrix()[10], 1.0f);

  int frames = 1;
  while (!house.reached) {
    driver.frame(10);
    house.update();
    ++frames;
    if (!house.reached) {
      ASSERT_EQ(house.matrix()[5], house.currentScale) << "no tremble while growing";
    }
    ASSERT_LT(frames, 100);
  }
  // 6.25 per second: 2.0 is passed after 0.32 s.
  EXPECT_NEAR(frames * 0.01f, 0.32f, 0.0101f);
  float finalScale = house.currentScale;
  EXPECT_GE(finalScale, 2.0f);
  EXPECT_LT(finalScale, 2.0f + 0.0626f);

  // About 0.3 s of trembling within 0.1 of the final scale, then still.
  int trembling = 0;
  for (int i = 0; i < 60; ++i) {
    if (house.matrix()[5] != finalScale) ++trembling;
    EXPECT_NEAR(house.matrix()[5], finalScale, 0.1f + 1e-6f);
    driver.frame(10);
    house.update();
    EXPECT_EQ(house.currentScale, finalScale);
  }
  EXPECT_GE(trembling, 25);
  EXPECT_LE(trembling, 32);
  EXPECT_EQ(house.matrix()[5], finalScale);
}

TEST_F(AnimatorTest, CombineAppliesFirstThenSecondAndAdvancesBoth) {
  Translation up(0, 100, 0);
  Move rise(0, 1, 0, 1, 24);
  Combine combined(&up, &rise);
  for (int i = 0; i < 4; ++i) {
    driver.frame(250);
    combined.update();
  }
  EXPECT_NEAR(combined.matrix()[13], 124.0f, 1e-4f);
  EXPECT_EQ(combined.matrix()[12], 0.0f);

  // Order shows with a rotation: translate then turn, or turn then translate.
  Translation right(1, 0, 0);
  StaticRotation quarter(Pi / 2, Vector3{0, 0, 1});
  Combine translateThenTurn(&right, &quarter);
  Combine turnThenTranslate(&quarter, &right);
  translateThenTurn.update();
  turnThenTranslate.update();
  Vector3 p = transformOrigin(translateThenTurn.matrix());
  EXPECT_NEAR(p.x, 0.0f, 1e-6f);
  EXPECT_NEAR(p.y, -1.0f, 1e-6f);
  Vector3 q = transformOrigin(turnThenTranslate.matrix());
  EXPECT_NEAR(q.x, 1.0f, 1e-6f);
  EXPECT_NEAR(q.y, 0.0f, 1e-6f);
}

}  // namespace
