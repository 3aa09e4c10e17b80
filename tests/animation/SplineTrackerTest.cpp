// The camera placement built from an eye curve and a target curve, and the
// focal distance it hands to the shader library.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "animation/CatmullRomSpline.h"
#include "animation/SplineTracker.h"
#include "gpu/ShaderLibrary.h"
#include "tests/support/ClockDriver.h"

namespace {

// A curve that stays at one point, to pin the eye or the target.
class FixedPoint : public Interpolant {
 public:
  FixedPoint(float x, float y, float z) : p_{x, y, z} {}
  Vector3* evaluate(Vector3* out, float) override {
    *out = p_;
    return out;
  }

 private:
  Vector3 p_;
};

float determinant3(const float* m) {
  return m[0] * (m[5] * m[10] - m[9] * m[6]) - m[4] * (m[1] * m[10] - m[9] * m[2]) +
         m[8] * (m[1] * m[6] - m[5] * m[2]);
}

class SplineTrackerTest : public ::testing::Test {
 protected:
  void SetUp() override { gShaders.focus = 0.0f; }
  ClockDriver driver;
};

TEST_F(SplineTrackerTest, EyeOnPositiveZLookingAtTheOrigin) {
  FixedPoint eye(0, 0, 10), target(0, 0, 0);
  SplineTracker tracker(&eye, &target, 0.1f, 0.1f);
  driver.frame(16);
  tracker.update();
  const float expected[16] = {-1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 10, 1};
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(tracker.matrix()[i], expected[i], 1e-6f) << "element " << i;
  EXPECT_FLOAT_EQ(gShaders.focus, 10.0f);
  EXPECT_NEAR(determinant3(tracker.matrix()), -1.0f, 1e-6f);
}

TEST_F(SplineTrackerTest, FrameIsOrthonormalMirroredAndFollowsBothCurves) {
  Vector3 eyePoints[4] = {{20, 5, 0}, {0, 8, 20}, {-20, 5, 0}, {0, 2, -20}};
  Vector3 targetPoints[4] = {{2, 0, 0}, {0, 1, 2}, {-2, 0, 0}, {0, -1, -2}};
  CatmullRomSpline eyeCurve(eyePoints, 4, true), targetCurve(targetPoints, 4, true);
  SplineTracker tracker(&eyeCurve, &targetCurve, 0.1f, 0.37f);
  for (int frame = 0; frame < 410; ++frame) {
    driver.frame(25);
    tracker.update();
    ASSERT_GE(tracker.positionParam, 0.0f);
    ASSERT_LE(tracker.positionParam, 1.0f);
    ASSERT_GE(tracker.targetParam, 0.0f);
    ASSERT_LE(tracker.targetParam, 1.0f);
    if (frame % 37 != 0) continue;

    Vector3 p, q;
    eyeCurve.evaluate(&p, tracker.positionParam);
    targetCurve.evaluate(&q, tracker.targetParam);
    Vector3 d{q.x - p.x, q.y - p.y, q.z - p.z};
    float distance = length(&d);
    const float* m = tracker.matrix();
    SCOPED_TRACE(testing::Message() << "frame " << frame);
    EXPECT_FLOAT_EQ(gShaders.focus, distance);
    EXPECT_NEAR(m[12], p.x, 1e-5f);
    EXPECT_NEAR(m[13], p.y, 1e-5f);
    EXPECT_NEAR(m[14], p.z, 1e-5f);
    // Column 2 points backwards, away from the target.
    EXPECT_NEAR(m[8], -d.x / distance, 1e-5f);
    EXPECT_NEAR(m[9], -d.y / distance, 1e-5f);
    EXPECT_NEAR(m[10], -d.z / distance, 1e-5f);
    // Up has no component along the view and a positive world-up component.
    EXPECT_NEAR(m[4] * m[8] + m[5] * m[9] + m[6] * m[10], 0.0f, 1e-5f);
    EXPECT_GT(m[5], 0.0f);
    EXPECT_NEAR(determinant3(m), -1.0f, 1e-5f);
    EXPECT_EQ(m[3], 0.0f);
    EXPECT_EQ(m[7], 0.0f);
    EXPECT_EQ(m[11], 0.0f);
    EXPECT_EQ(m[15], 1.0f);
  }
  // 10.25 s at 0.1 and 0.37 per second: both parameters have wrapped.
  EXPECT_NEAR(tracker.positionParam, 0.025f, 0.005f);
  EXPECT_NEAR(tracker.targetParam, 0.7925f, 0.005f);
}

TEST_F(SplineTrackerTest, FocusFollowsWhicheverTrackerUpdatedLast) {
  FixedPoint origin(0, 0, 0), near(0, 0, 3), far(0, 0, 40);
  SplineTracker a(&near, &origin, 0, 0), b(&far, &origin, 0, 0);
  driver.frame(16);
  a.update();
  b.update();
  EXPECT_FLOAT_EQ(gShaders.focus, 40.0f);
  a.update();
  EXPECT_FLOAT_EQ(gShaders.focus, 3.0f);
}

#ifdef DEMO_GL_CHECKS
// Every way to lose the frame is named with the eye and target that caused
// it; a tilted view a hair off the vertical still passes.
TEST_F(SplineTrackerTest, SingularFramesAbortNamingEyeAndTarget) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  struct Case {
    float eye[3], target[3];
    const char* message;  // empty: must pass
  } cases[] = {
      {{0, 10, 0}, {0, 0, 0}, "singular camera frame with the eye at \\(0, 10, 0\\) and the target at \\(0, 0, 0\\)"},
      {{1, -5, 2}, {1, 7, 2}, "singular camera frame with the eye at \\(1, -5, 2\\) and the target at \\(1, 7, 2\\)"},
      {{3, 3, 3}, {3, 3, 3}, "singular camera frame with the eye at \\(3, 3, 3\\) and the target at \\(3, 3, 3\\)"},
      {{0, 10, 0}, {0.01f, 0, 0}, ""},
  };
  for (const Case& c : cases) {
    auto frame = [&] {
      FixedPoint eye(c.eye[0], c.eye[1], c.eye[2]), target(c.target[0], c.target[1], c.target[2]);
      SplineTracker tracker(&eye, &target, 0, 0);
      driver.frame(16);
      tracker.update();
      exit(std::isfinite(determinant3(tracker.matrix())) ? 0 : 2);
    };
    if (*c.message)
      EXPECT_DEATH(frame(), std::string("SplineTracker: ") + c.message) << c.message;
    else
      EXPECT_EXIT(frame(), testing::ExitedWithCode(0), "");
  }
}
#else
TEST_F(SplineTrackerTest, LookingStraightDownGivesASingularMatrix) {
  FixedPoint eye(0, 10, 0), target(0, 0, 0);
  SplineTracker tracker(&eye, &target, 0, 0);
  driver.frame(16);
  tracker.update();
  const float* m = tracker.matrix();
  // u is zero, and so is side = u x f; the view direction column survives.
  for (int i : {0, 1, 2, 4, 5, 6}) EXPECT_EQ(m[i], 0.0f) << "element " << i;
  EXPECT_FLOAT_EQ(m[9], 1.0f);
  EXPECT_FLOAT_EQ(gShaders.focus, 10.0f);
}
#endif

}  // namespace
